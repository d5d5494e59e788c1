#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace zozir {

class Database;

// "Fotograf": the photo of the current subscriber in a 150 × 150 frame, with adding one from a
// file or the webcam and deleting it. Follows the current subscriber; the record's list also
// points it at the subscriber clicked there.
class PhotoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoWindow(Database &dm, QWidget *parent = nullptr);

    // Shows the photo of this subscriber (-1: none) and makes him the one the buttons act on.
    Q_INVOKABLE void showPhotoOf(int aboneNo);
    int aboneNo() const { return m_aboneNo; }
    bool showingPlaceholder() const { return m_placeholder; }

    // "Fotograf Ekle", "Fotograf Sil", "Web Kamerasından Çek".
    void addPhoto();
    void deletePhoto();
    void takeFromCamera();

    // The picture chooser: the chosen file, empty when cancelled. Tests put their own.
    std::function<QString(QWidget *parent)> choosePicture;
    // The webcam: the captured still, a null image when nothing was taken.
    std::function<QImage(QWidget *parent)> captureStill;

    // The neutral figure shown when a subscriber has no photo.
    static QImage placeholder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    void showImage(const QImage &image);
    void updateButtons();

    Database &m_dm;
    int m_aboneNo = -1;
    bool m_placeholder = true;
    QLabel *m_picture;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_camera;
    QPushButton *m_close;
};

} // namespace zozir
