#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zozir {

class Database;
class StaticMap;

// "Harita": the street map around a subscriber's address, as a picture from the static-map
// service. The address can be edited and searched again; the zoom buttons step the zoom
// level and search. A failed fetch is told inside the window.
class MapWindow : public QWidget
{
    Q_OBJECT
public:
    MapWindow(Database &dm, QWidget *parent = nullptr);

    // The subscriber whose address is shown; the address is built and searched when the
    // window is shown (at once when it is already open).
    Q_INVOKABLE void setSubscriber(int aboneNo);
    int subscriber() const { return m_aboneNo; }

    // "Ara", "Haritayı yakınlaştır", "Haritayı uzaklaştır".
    void search();
    void zoomIn() { stepZoom(+1); }
    void zoomOut() { stepZoom(-1); }

    // The map shown; a message in its place while loading or after a failure.
    bool showingMap() const { return m_showingMap; }
    QString lastRequest() const { return m_lastRequest; }
    StaticMap &map() const { return *m_map; }

signals:
    // A fetch ended, with the map or with a message.
    void mapUpdated();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSubscriber();
    void stepZoom(int step);
    bool readZoom(int *zoom);
    void showMessage(const QString &text);

    Database &m_dm;
    StaticMap *m_map;
    int m_aboneNo = -1;
    bool m_pending = false;
    bool m_showingMap = false;
    QString m_lastRequest;
    QLineEdit *m_address;
    QLineEdit *m_zoom;
    QLabel *m_addressLabel;
    QLabel *m_view;
    QScrollArea *m_scroll;
    QPushButton *m_search;
    QPushButton *m_zoomIn;
    QPushButton *m_zoomOut;
};

} // namespace zozir
