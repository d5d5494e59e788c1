/*
 * Shows and edits the photo of one subscriber in a fixed square frame. The window follows
 * CurrentSubscriber through showPhotoOf. Adding a file, taking a webcam still and deleting each
 * end in reload, which reads the stored photo again, falls back to a drawn placeholder and sets
 * the buttons. The file chooser and the camera are reached only through the choosePicture and
 * captureStill function members filled in by the constructor, so they can be replaced. A
 * subscriber number below zero means none, and then every action is disabled.
 */
#include "PhotoWindow.h"

#include "CameraDialog.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "subscribers/SubscriberPhoto.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

namespace {
// showImage scales down any picture larger than this in either direction.
constexpr int Frame = SubscriberPhoto::MaxWidth; // the photos' width; the frame is square
}

PhotoWindow::PhotoWindow(Database &dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("PhotoWindow"));
    setWindowTitle(QStringLiteral("Fotograf"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setFrameShadow(QFrame::Sunken);
    m_picture->setAlignment(Qt::AlignCenter);
    // frameWidth counts one side, so twice it is added to keep the inner area exactly Frame by
    // Frame pixels.
    const int border = 2 * m_picture->frameWidth();
    m_picture->setFixedSize(Frame + border, Frame + border);

    m_add = new QPushButton(QStringLiteral("Fotograf Ekle"), this);
    m_add->setObjectName(QStringLiteral("add"));
    m_delete = new QPushButton(QStringLiteral("Fotograf Sil"), this);
    m_delete->setObjectName(QStringLiteral("delete"));
    m_camera = new QPushButton(QStringLiteral("Web Kamerasından Çek"), this);
    m_camera->setObjectName(QStringLiteral("camera"));
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("close"));
    connect(m_add, &QPushButton::clicked, this, &PhotoWindow::addPhoto);
    connect(m_delete, &QPushButton::clicked, this, &PhotoWindow::deletePhoto);
    connect(m_camera, &QPushButton::clicked, this, &PhotoWindow::takeFromCamera);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_camera);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignTop);
    layout->addLayout(buttons);
    // SetFixedSize pins the window to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Defaults used by addPhoto and takeFromCamera; on cancel both return an empty result, which
    // those callers treat as doing nothing.
    choosePicture = [](QWidget *owner) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("Fotograf Seç"), QDir::homePath(),
                                            QStringLiteral("JPEG Resimleri (*.jpg *.jpeg)"));
    };
    captureStill = [](QWidget *owner) {
        CameraDialog camera(owner);
        camera.exec();
        return camera.captured();
    };

    CurrentSubscriber &current = m_dm.currentSubscriber();
    // The lambda reads the number when the signal fires, so each change of the current subscriber
    // repaints the window.
    connect(&current, &CurrentSubscriber::changed, this,
            [this, &current] { showPhotoOf(current.aboneNo()); });
    showPhotoOf(current.aboneNo());
}

QImage PhotoWindow::placeholder()
{
    // The figure uses fixed pixel coordinates sized for the 150-pixel frame; the body rectangle
    // runs from y 98 to 188 and is cut off at the bottom edge.
    QImage image(Frame, Frame, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xF0, 0xF3));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB9, 0xBF, 0xC8));
    p.drawEllipse(QPointF(75, 58), 27, 30); // head
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(28, 98, 94, 90), 44, 40);
    p.drawPath(shoulders);
    return image;
}

void PhotoWindow::showPhotoOf(int aboneNo)
{
    m_aboneNo = aboneNo;
    reload();
}

void PhotoWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload(); // the file may have changed while the window was closed
}

void PhotoWindow::reload()
{
    const QImage photo = m_aboneNo >= 0 ? SubscriberPhoto::load(m_aboneNo) : QImage();
    // A null image counts as the placeholder, which also disables deletion. The image is null when
    // there is no subscriber, when the subscriber has no photo, or when loading fails.
    m_placeholder = photo.isNull();
    showImage(m_placeholder ? placeholder() : photo);
    updateButtons();
}

void PhotoWindow::showImage(const QImage &image)
{
    QImage shown = image;
    // Only shrinks: a smaller photo keeps its own size and is centred by the label's alignment.
    if (shown.width() > Frame || shown.height() > Frame)
        shown = shown.scaled(Frame, Frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(QPixmap::fromImage(shown));
}

void PhotoWindow::updateButtons()
{
    const bool subscriber = m_aboneNo >= 0;
    m_add->setEnabled(subscriber);
    m_camera->setEnabled(subscriber);
    m_delete->setEnabled(subscriber && !m_placeholder);
}

void PhotoWindow::addPhoto()
{
    if (m_aboneNo < 0 || !choosePicture)
        return;
    const QString file = choosePicture(this);
    if (file.isEmpty())
        return;
    QString error;
    // The window reloads even after a failure, so it shows what is stored after the attempt.
    if (!SubscriberPhoto::importFile(m_aboneNo, file, &error))
        Messages::instance().warning(QStringLiteral("Dikkat"), error);
    reload();
}

void PhotoWindow::deletePhoto()
{
    if (m_aboneNo < 0)
        return;
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Seçili Resim Silinecektir")))
        return;
    if (!SubscriberPhoto::remove(m_aboneNo))
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Fotoğraf silinemedi: ") +
                                         SubscriberPhoto::path(m_aboneNo));
    reload();
}

void PhotoWindow::takeFromCamera()
{
    if (m_aboneNo < 0 || !captureStill)
        return;
    // The number is copied before the modal camera dialog runs. The current subscriber can change
    // while it is open, and showPhotoOf would then move m_aboneNo, so the still goes to the
    // subscriber the button was pressed for.
    const int aboneNo = m_aboneNo;
    const QImage still = captureStill(this);
    // A cancelled capture still reloads, because the current subscriber or the stored photo may
    // have changed while the dialog was open.
    if (still.isNull()) {
        reload();
        return;
    }
    QString error;
    if (!SubscriberPhoto::store(aboneNo, still, &error))
        Messages::instance().warning(QStringLiteral("Dikkat"), error);
    reload();
}

} // namespace zozir
