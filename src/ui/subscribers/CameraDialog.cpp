/*
 * Shows a live webcam picture in a dialog and takes one still, which is kept in m_captured while
 * the dialog closes with accept. The constructor lists the video inputs: with none it disables the
 * capture button and shows only the status label; otherwise it builds a capture session that joins
 * an image capture and a video widget, adding a camera chooser when there is more than one input.
 * useCamera puts a new QCamera on that session, and showEvent and hideEvent start and stop it, so
 * the camera runs only while the window is shown. Camera and capture errors appear in the status
 * label, which stays hidden until the first message.
 */
#include "CameraDialog.h"

#include <QCamera>
#include <QCameraDevice>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace zozir {

CameraDialog::CameraDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CameraDialog"));
    setWindowTitle(QStringLiteral("Web Kamerası"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_capture = new QPushButton(QStringLiteral("Fotoğraf Çek"), this);
    m_capture->setObjectName(QStringLiteral("capture"));
    m_capture->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    connect(m_capture, &QPushButton::clicked, this, &CameraDialog::capture);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    // With no inputs, m_session, m_imageCapture and m_camera stay null; capture() checks
    // m_imageCapture and the show and hide handlers check m_camera, so the session is never
    // touched.
    if (cameras.isEmpty()) {
        m_capture->setEnabled(false);
        showStatus(QStringLiteral("Kamera bulunamadı."));
        m_status->setMinimumSize(320, 120);
        layout->addWidget(m_status, 1);
    } else {
        m_session = new QMediaCaptureSession(this);
        m_imageCapture = new QImageCapture(this);
        m_session->setImageCapture(m_imageCapture);
        m_view = new QVideoWidget(this);
        m_view->setMinimumSize(480, 360);
        m_session->setVideoOutput(m_view);
        // A still that arrives ends the dialog as accepted; the caller then reads captured().
        connect(m_imageCapture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage &image) {
                    m_captured = image;
                    accept();
                });
        connect(m_imageCapture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString &text) {
                    showStatus(QStringLiteral("Fotoğraf çekilemedi: ") + text);
                });
        // The button follows the capture's readiness, so it stays disabled until the camera can
        // actually take a picture.
        connect(m_imageCapture, &QImageCapture::readyForCaptureChanged, m_capture,
                &QPushButton::setEnabled);
        if (cameras.size() > 1) {
            m_cameras = new QComboBox(this);
            for (const QCameraDevice &c : cameras)
                m_cameras->addItem(c.description());
            // indexOf gives -1 when the default device is not in the list, and the max falls back
            // to the first camera. The signal is connected only after this, so this first
            // selection does not run useCamera; the explicit call below does.
            m_cameras->setCurrentIndex(
                std::max<int>(0, int(cameras.indexOf(QMediaDevices::defaultVideoInput()))));
            connect(m_cameras, &QComboBox::currentIndexChanged, this, &CameraDialog::useCamera);
            auto *choice = new QHBoxLayout;
            choice->addWidget(new QLabel(QStringLiteral("Kamera :"), this));
            choice->addWidget(m_cameras, 1);
            layout->addLayout(choice);
        }
        layout->addWidget(m_view, 1);
        layout->addWidget(m_status);
        m_status->hide();
        // At this point the dialog is not visible, so the camera is created here but only started
        // by showEvent.
        useCamera(m_cameras
                      ? m_cameras->currentIndex()
                      : std::max<int>(0, int(cameras.indexOf(QMediaDevices::defaultVideoInput()))));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_capture);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

CameraDialog::~CameraDialog()
{
    if (m_camera)
        m_camera->stop();
}

void CameraDialog::useCamera(int index)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (index < 0 || index >= cameras.size())
        return;
    // Whether the old camera was running decides whether the replacement starts, so switching
    // cameras during the live view keeps the picture going.
    const bool running = m_camera && m_camera->isActive();
    delete m_camera;
    m_camera = new QCamera(cameras[index], this);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) {
        showStatus(QStringLiteral("Kamera açılamadı: ") + text);
    });
    m_session->setCamera(m_camera);
    // The new camera may not be ready yet; the button takes the current readiness now and the
    // readyForCaptureChanged connection corrects it later.
    m_capture->setEnabled(m_imageCapture->isReadyForCapture());
    if (running || isVisible())
        m_camera->start();
}

void CameraDialog::showStatus(const QString &text)
{
    m_status->setText(text);
    m_status->show();
}

void CameraDialog::capture()
{
    // Without a camera, or before the capture is ready, a click does nothing.
    if (m_imageCapture && m_imageCapture->isReadyForCapture())
        m_imageCapture->capture();
}

void CameraDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The camera starts on every show, so a dialog shown again after hiding resumes the live view.
    if (m_camera)
        m_camera->start();
}

void CameraDialog::hideEvent(QHideEvent *event)
{
    // The camera's light goes off as soon as the window does.
    if (m_camera)
        m_camera->stop();
    QDialog::hideEvent(event);
}

} // namespace zozir
