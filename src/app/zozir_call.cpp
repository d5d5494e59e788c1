// Hands a caller number to the running program, as a caller-ID box would:
//   zozir-call NUMBER [--line N] [--when "MM/DD HH:MM"] [--socket NAME]
#include "callerid/LocalSocketCallFeed.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <cstdio>

using namespace zozir;

// Options taking a value count only when a value follows them. The first word not starting with
// "--" is the number. Anything else clears haveNumber and stops parsing, so the usage text is
// printed with exit code 2. That covers a second number, an unknown option, or a value-taking
// option at the end. For example, "zozir-call 555 777" reaches the else branch on "777".
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString number, line, when, socketName = LocalSocketCallFeed::defaultName();
    bool haveNumber = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("--line") || a == QLatin1String("--when") ||
             a == QLatin1String("--socket")) &&
            i + 1 < args.size()) {
            const QString v = args[++i];
            if (a == QLatin1String("--line"))
                line = v;
            else if (a == QLatin1String("--when"))
                when = v;
            else
                socketName = v;
        } else if (!a.startsWith(QLatin1String("--")) && !haveNumber) {
            number = a;
            haveNumber = true;
        } else {
            haveNumber = false;
            break;
        }
    }
    if (!haveNumber) {
        std::fputs(
            "Kullanım: zozir-call NUMARA [--line HAT] [--when \"AA/GG SS:DD\"] [--socket AD]\n",
            stderr);
        return 2;
    }
    QLocalSocket socket;
    socket.connectToServer(socketName);
    // The program waits at most 3 seconds for the listening side. If nothing accepts the
    // connection, it exits with 1 and sends no request.
    if (!socket.waitForConnected(3000)) {
        std::fprintf(stderr, "Zozir çalışmıyor, arama iletilemedi (%s).\n", qPrintable(socketName));
        return 1;
    }
    socket.write(LocalSocketCallFeed::request(number, line, when));
    socket.flush();
    // The reply is one line. Each wait allows 10 seconds for more data, and a partial line keeps
    // the loop waiting until a newline arrives.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(10000)) {
            std::fputs("Zozir yanıt vermedi, arama kaydedilmemiş olabilir.\n", stderr);
            return 1;
        }
    }
    const QString reply = QString::fromUtf8(socket.readLine()).trimmed();
    // Only the exact trimmed reply "OK" gives exit code 0. Any other line is printed to stderr as
    // the error, with exit code 1.
    if (reply == QLatin1String("OK"))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(reply));
    return 1;
}
