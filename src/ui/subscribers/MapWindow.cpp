/*
 * Shows a subscriber's street map as a picture. setSubscriber records the subscriber number, and
 * once the window is visible loadSubscriber reads the address from the database into the address
 * box and calls search. search checks the zoom box, shows the address and a loading message, and
 * hands address and zoom to StaticMap. StaticMap's fetched or failed signal later fills the view
 * and emits mapUpdated. The zoom buttons rewrite the zoom box within the service's range and
 * search again, so every request takes the same path.
 */
#include "MapWindow.h"

#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "subscribers/StaticMap.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace zozir {

namespace {
// The zoom levels the static-map services know.
constexpr int MinZoom = 0;
// stepZoom clamps to these; a number typed straight into the zoom box is sent as typed.
constexpr int MaxZoom = 21;
} // namespace

MapWindow::MapWindow(Database &dm, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_map(new StaticMap(this))
{
    setObjectName(QStringLiteral("MapWindow"));
    setWindowTitle(QStringLiteral("Harita"));

    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("Edit1"));
    m_zoom = new QLineEdit(QString::number(StaticMap::DefaultZoom), this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setMaximumWidth(48);
    m_zoom->setAlignment(Qt::AlignRight);
    m_addressLabel = new QLabel(QStringLiteral("Adres : "), this);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_addressLabel->font();
    bold.setBold(true);
    m_addressLabel->setFont(bold);
    m_search = new QPushButton(QStringLiteral("Ara"), this);
    m_search->setObjectName(QStringLiteral("search"));
    m_zoomIn = new QPushButton(QStringLiteral("Haritayı yakınlaştır"), this);
    m_zoomIn->setObjectName(QStringLiteral("zoomIn"));
    m_zoomOut = new QPushButton(QStringLiteral("Haritayı uzaklaştır"), this);
    m_zoomOut->setObjectName(QStringLiteral("zoomOut"));

    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("map"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setWordWrap(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setMinimumSize(640, 480);

    connect(m_search, &QPushButton::clicked, this, &MapWindow::search);
    connect(m_address, &QLineEdit::returnPressed, this, &MapWindow::search);
    connect(m_zoom, &QLineEdit::returnPressed, this, &MapWindow::search);
    connect(m_zoomIn, &QPushButton::clicked, this, &MapWindow::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &MapWindow::zoomOut);
    // mapUpdated is emitted on both outcomes, so anything waiting learns that the fetch ended
    // either way.
    connect(m_map, &StaticMap::fetched, this, [this](const QImage &image) {
        m_view->setText(QString());
        m_view->setPixmap(QPixmap::fromImage(image));
        m_showingMap = true;
        emit mapUpdated();
    });
    connect(m_map, &StaticMap::failed, this, [this](const QString &text) {
        showMessage(text);
        emit mapUpdated();
    });

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Adres :"), this), 0, 0);
    top->addWidget(m_address, 0, 1);
    top->addWidget(m_search, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Yakınlık :"), this), 1, 0);
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(m_zoom);
    zoomRow->addWidget(m_zoomIn);
    zoomRow->addWidget(m_zoomOut);
    zoomRow->addStretch();
    top->addLayout(zoomRow, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_addressLabel);
    layout->addWidget(m_scroll, 1);
    resize(850, 740);
}

// While hidden this only records the number; showEvent does the database read later, so setting a
// subscriber several times before showing costs one read, for the last number.
void MapWindow::setSubscriber(int aboneNo)
{
    m_aboneNo = aboneNo;
    m_pending = true;
    if (isVisible())
        loadSubscriber();
}

void MapWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A plain re-show does not search again: loadSubscriber clears m_pending, so only a subscriber
    // set since the last load triggers a read.
    if (m_pending)
        loadSubscriber();
}

void MapWindow::loadSubscriber()
{
    // Cleared before the read, so a database failure below is not retried on every later show.
    m_pending = false;
    QString address;
    try {
        address = DataRoutines(m_dm.db()).SubscriberMapAddress(m_aboneNo);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Abone adresi okunamadı: ") + e.message());
        return;
    }
    m_address->setText(address);
    search();
}

bool MapWindow::readZoom(int *zoom)
{
    bool ok = false;
    // Surrounding spaces are dropped before parsing, so " 15 " reads as 15; text toInt rejects,
    // such as "1.5" or an empty box, fails.
    const int value = m_zoom->text().trimmed().toInt(&ok);
    if (!ok) {
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(m_zoom->text()));
        m_zoom->setFocus();
        m_zoom->selectAll();
        return false;
    }
    *zoom = value;
    return true;
}

void MapWindow::search()
{
    int zoom = 0;
    if (!readZoom(&zoom))
        return;
    const QString address = m_address->text();
    m_addressLabel->setText(QStringLiteral("Adres : ") + address);
    // The request is worked out here to choose the message: an empty result from requestUrl leaves
    // the view blank instead of showing the loading text.
    m_lastRequest = StaticMap::requestUrl(address, zoom);
    showMessage(m_lastRequest.isEmpty() ? QString() : QStringLiteral("Harita yükleniyor…"));
    m_map->fetch(address, zoom);
}

void MapWindow::stepZoom(int step)
{
    int zoom = 0;
    if (!readZoom(&zoom))
        return;
    // Example: zoom 21 with step +1 gives 22, clamped back to 21; zoom 0 with step -1 stays 0. The
    // box is rewritten first because search reads the zoom from it.
    m_zoom->setText(QString::number(std::clamp(zoom + step, MinZoom, MaxZoom)));
    search();
}

void MapWindow::showMessage(const QString &text)
{
    // Any message, including the loading one, turns m_showingMap off, so showingMap() is true only
    // between a fetched image and the next search or failure.
    m_showingMap = false;
    m_view->setPixmap(QPixmap());
    m_view->setText(text);
}

} // namespace zozir
