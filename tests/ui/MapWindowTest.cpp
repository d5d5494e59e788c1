/*
 * Tests the subscriber map window against FakeMapServer, a local HTTP server whose answer mode
 * picks a PNG map, a 404, a body that is not a picture, or silence, and which records every
 * request target. Each test writes the server's address to the "harita/adres" setting, and the
 * window fetches only once it is shown. One test follows the address lookup, the zoom buttons,
 * search with Enter and a zoom that is not a number. The data-driven test checks that each failure
 * is told in the map label and that no message box appears.
 */
#include "subscribers/MapWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "subscribers/StaticMap.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace zozir;
using test::child;
using test::screenshot;

namespace {

// A static-map service on 127.0.0.1: answers every GET with a picture, an error page, a text
// that is no picture, or nothing at all, and keeps the request targets it was sent.
class FakeMapServer
{
public:
    enum class Answer { Map, NotFound, NotPicture, Silent };
    // Read on each request, so a test can set it after construction.
    Answer answer = Answer::Map;
    // Targets in arrival order; the tests compare its size to detect that a new fetch reached the
    // server.
    QStringList requests;

    FakeMapServer()
    {
        // Listens on a port chosen by the system, which serviceAddress reports.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The socket is the context object of its readyRead handler, so the handler goes away with
        // the socket.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { serve(socket); });
        });
    }
    QString serviceAddress() const
    {
        return QStringLiteral("http://127.0.0.1:%1/staticmap").arg(server.serverPort());
    }
    static QImage mapPicture()
    {
        // Enough of a street map to judge the window by.
        QImage map(800, 600, QImage::Format_RGB32);
        map.fill(QColor(0xF2, 0xEF, 0xE9));
        QPainter p(&map);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(520, 60, 200, 150), QColor(0xC8, 0xE6, 0xC0));
        p.fillRect(QRect(60, 380, 180, 160), QColor(0xAA, 0xD3, 0xDF));
        const auto road = [&p](QLineF line, int width) {
            p.setPen(QPen(QColor(0xC9, 0xC3, 0xB8), width + 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(line);
            p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(line);
        };
        for (int x = 100; x < 800; x += 170)
            road(QLineF(x, 0, x + 60, 600), 8);
        for (int y = 80; y < 600; y += 140)
            road(QLineF(0, y, 800, y - 40), 8);
        road(QLineF(0, 520, 800, 150), 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x6F, 0xDB));
        p.drawEllipse(QPointF(400, 288), 11, 11);
        QPolygonF pin;
        pin << QPointF(391, 294) << QPointF(409, 294) << QPointF(400, 312);
        p.drawPolygon(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(400, 288), 4, 4);
        return map;
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Bytes build up per socket until the blank line that ends the headers, so a request split
        // across reads is answered once.
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // The second space-separated token of the request line is the target; for example "GET
        // /staticmap?x HTTP/1.1" yields "/staticmap?x".
        requests << QString::fromLatin1(pending.split(' ').value(1));
        pending.clear();
        // Defaults are 200 OK with a PNG body; NotPicture keeps status 200 but sends HTML.
        QByteArray status = "200 OK", type = "image/png", body;
        switch (answer) {
        case Answer::Map: {
            QBuffer png(&body);
            png.open(QIODevice::WriteOnly);
            mapPicture().save(&png, "PNG");
            break;
        }
        case Answer::NotFound:
            status = "404 Not Found";
            type = "text/plain";
            body = "yok";
            break;
        case Answer::NotPicture:
            type = "text/html";
            body = "<html>bakım çalışması</html>";
            break;
        // Writes nothing and keeps the connection open, so only the client's timeout can end the
        // request.
        case Answer::Silent:
            return;
        }
        // Content-Length is taken from the body, and the server closes after answering, as
        // Connection: close announces.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
};

} // namespace

class MapWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QSettings().clear();
        QVERIFY(world.open());
    }
    void cleanup()
    {
        world.close();
        QSettings().clear();
    }

    void mapShownAndZoomed()
    {
        FakeMapServer server;
        QSettings().setValue(QStringLiteral("harita/adres"), server.serviceAddress());
        Sql::exec(dm->db(), QStringLiteral("UPDATE admin SET bayi_il = ?, bayi_ilce = ?"),
                  {QStringLiteral("İstanbul"), QStringLiteral("Kadıköy")});
        // Subscriber 3 gets a neighbourhood and a street; the expected address below is built from
        // them plus the dealer's district and province, ending with a space.
        test::addSubscriberAt(*dm, 3, QStringLiteral("Göztepe"), QStringLiteral("Şükrü Çınar"));

        MapWindow window(*dm);
        auto *addressBox = child<QLineEdit>(window, "Edit1");
        auto *addressLabel = child<QLabel>(window, "addressLabel");
        auto *mapView = child<QLabel>(window, "map");
        auto *zoomBox = child<QLineEdit>(window, "zoom");
        auto *zoomIn = child<QPushButton>(window, "zoomIn");
        auto *zoomOut = child<QPushButton>(window, "zoomOut");
        auto *search = child<QPushButton>(window, "search");
        // The record window reaches it by name, through the meta-object.
        QVERIFY(QMetaObject::invokeMethod(&window, "setSubscriber", Q_ARG(int, 3)));
        // Nothing is fetched before show.
        QVERIFY(server.requests.isEmpty()); // the address is looked up when the window shows
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return window.showingMap(); }));
        const QString address = QStringLiteral("Göztepe MAH Şükrü Çınar SOK Kadıköy İstanbul ");
        QCOMPARE(addressBox->text(), address);
        QCOMPARE(addressLabel->text(), QStringLiteral("Adres : ") + address);
        QCOMPARE(mapView->pixmap().size(), QSize(800, 600));
        // The decoded center is the address in upper case with Turkish letters folded to ASCII and
        // spaces as '+', for example "Göztepe" becomes "GOZTEPE".
        QCOMPARE(QUrl::fromPercentEncoding(server.requests.value(0).toLatin1()),
                 QStringLiteral("/staticmap?maptype=roadmap&markers=size:mid|color:blue|center="
                                "GOZTEPE+MAH+SUKRU+CINAR+SOK+KADIKOY+ISTANBUL+&zoom=16"
                                "&size=800x600&sensor=false&f=q&source=s_q&hl=tr"));
        screenshot(window, QStringLiteral("harita"));

        struct Step
        {
            QPushButton *button;
            const char *zoom;
        };
        // Starting from 16: in gives 17, out gives 16, out again gives 15; each step waits for a
        // new request and a shown map.
        for (const Step &step : {Step{zoomIn, "17"}, Step{zoomOut, "16"}, Step{zoomOut, "15"}}) {
            const qsizetype before = server.requests.size();
            QTest::mouseClick(step.button, Qt::LeftButton);
            QVERIFY(QTest::qWaitFor(
                [&] { return server.requests.size() > before && window.showingMap(); }));
            QCOMPARE(zoomBox->text(), QString::fromLatin1(step.zoom));
            QVERIFY2(server.requests.last().contains(QStringLiteral("&zoom=%1&").arg(step.zoom)),
                     qPrintable(server.requests.last()));
        }

        // An edited address is searched with Enter.
        addressBox->setText(QStringLiteral("Bağdat Cad 12/3"));
        QTest::keyClick(addressBox, Qt::Key_Return);
        // Five requests: the first fetch, three zoom steps and this search.
        QVERIFY(
            QTest::qWaitFor([&] { return server.requests.size() == 5 && window.showingMap(); }));
        QCOMPARE(addressLabel->text(), QStringLiteral("Adres : Bağdat Cad 12/3"));
        QVERIFY(QUrl::fromPercentEncoding(server.requests.last().toLatin1())
                    .contains(QStringLiteral("center=BAGDAT+CAD+12/3&zoom=15&")));

        // A zoom that is no whole number stops every search with a message.
        zoomBox->setText(QStringLiteral("on"));
        // Each of the three buttons shows the same message; the zoom text stays, no fetch is left
        // running and the earlier map remains.
        for (QPushButton *b : {zoomIn, zoomOut, search})
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(messages.shown,
                 QStringList(3, QStringLiteral("Dikkat|'on' geçerli bir tam sayı değil.")));
        QCOMPARE(zoomBox->text(), QStringLiteral("on"));
        QVERIFY(!window.map().busy());
        QVERIFY(window.showingMap());
    }

    void mapFailureIsToldInTheWindow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("text");
        // "dead" points at a closed port; an empty service leaves the address unset, since init
        // clears QSettings, and expects the "not set" text.
        const int map = int(FakeMapServer::Answer::Map);
        QTest::newRow("kapalı port")
            << map << QStringLiteral("dead")
            << QStringLiteral("Harita alınamadı: harita sunucusu bağlantıyı kabul etmedi.");
        QTest::newRow("HTTP 404")
            << int(FakeMapServer::Answer::NotFound) << QStringLiteral("fake")
            << QStringLiteral("Harita alınamadı: harita sunucusu hata verdi (HTTP 404).");
        QTest::newRow("resim değil")
            << int(FakeMapServer::Answer::NotPicture) << QStringLiteral("fake")
            << QStringLiteral("Harita alınamadı: sunucunun yanıtı bir resim değil.");
        QTest::newRow("yanıt yok")
            << int(FakeMapServer::Answer::Silent) << QStringLiteral("fake")
            << QStringLiteral("Harita alınamadı: harita sunucusu zamanında yanıt vermedi.");
        QTest::newRow("servis yok")
            << map << QString() << QStringLiteral("Harita servisi ayarlanmamış.");
    }
    void mapFailureIsToldInTheWindow()
    {
        QFETCH(int, answer);
        QFETCH(QString, service);
        QFETCH(QString, text);
        FakeMapServer server;
        server.answer = FakeMapServer::Answer(answer);
        if (service == QLatin1String("fake")) {
            QSettings().setValue(QStringLiteral("harita/adres"), server.serviceAddress());
        } else if (service == QLatin1String("dead")) {
            // Listening and then closing yields a local port with nothing listening, so the
            // connection is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            QSettings().setValue(QStringLiteral("harita/adres"),
                                 QStringLiteral("http://127.0.0.1:%1/staticmap").arg(port));
        }
        test::addSubscriberAt(*dm, 3, QStringLiteral("Göztepe"), QString());
        MapWindow window(*dm);
        // A 300 ms timeout ends the Silent case quickly.
        window.map().setTimeout(300);
        QSignalSpy updated(&window, &MapWindow::mapUpdated);
        window.setSubscriber(3);
        window.show();
        // Waits for the single mapUpdated that follows show.
        QVERIFY(updated.wait());
        QCOMPARE(child<QLabel>(window, "map")->text(), text);
        QVERIFY(!window.showingMap());
        // Failures appear in the window only, never as a message box.
        QVERIFY(messages.shown.isEmpty());
        if (service == QLatin1String("dead"))
            screenshot(window, QStringLiteral("harita_hata"));
    }

private:
    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(MapWindowTest)
#include "MapWindowTest.moc"
