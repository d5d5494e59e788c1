#pragma once

#include <QDialog>
#include <QImage>

class QCamera;
class QComboBox;
class QImageCapture;
class QLabel;
class QMediaCaptureSession;
class QPushButton;
class QVideoWidget;

namespace zozir {

// The webcam: a live view and "Fotoğraf Çek". The still taken is kept for the photo window
// after the dialog closes; without a camera the window says so and takes nothing.
class CameraDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CameraDialog(QWidget *parent = nullptr);
    ~CameraDialog() override;

    bool hasCamera() const { return m_camera != nullptr; }
    // The still taken; a null image when none was.
    QImage captured() const { return m_captured; }
    void capture();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void useCamera(int index);
    void showStatus(const QString &text);

    QMediaCaptureSession *m_session = nullptr;
    QCamera *m_camera = nullptr;
    QImageCapture *m_imageCapture = nullptr;
    QVideoWidget *m_view = nullptr;
    QComboBox *m_cameras = nullptr;
    QLabel *m_status;
    QPushButton *m_capture;
    QImage m_captured;
};

} // namespace zozir
