#pragma once

#include "SettingsPage.h"
#include "shell/LookupLists.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace zozir {

class Database;
class DiscountGrid;
class ListEditor;
class Session;

// The lookup-list pages of "Ayarlar". Every list is a ListEditor; the pages add what is their
// own (discounts, the account form, moving a sub category).

// "Mahalleler / Ödeme şekli".
class NeighbourhoodsPage : public SettingsPage
{
    Q_OBJECT
public:
    NeighbourhoodsPage(Database &dm, Session &session, QWidget *parent = nullptr);
    void opening() override;
    bool accept() override;
    void closing() override;

    ListEditor *neighbourhoods() const { return m_neighbourhoods; }
    ListEditor *paymentKinds() const { return m_paymentKinds; }

private:
    ListEditor *m_neighbourhoods;
    ListEditor *m_paymentKinds;
};

// "Gruplar / İskonto": the groups, and the chosen group's discount per product.
class GroupsPage : public SettingsPage
{
    Q_OBJECT
public:
    GroupsPage(Database &dm, Session &session, QWidget *parent = nullptr);
    void opening() override;
    bool accept() override;
    void closing() override;

    ListEditor *groups() const { return m_groups; }
    // Shows a group's discounts, made first for a group without any.
    void chooseGroup(const QString &group);
    // "Kaydet": the discount being typed is stored.
    bool saveDiscount();

private:
    void showDiscounts();
    void discountEdited(int row);

    Database &m_dm;
    ListEditor *m_groups;
    QComboBox *m_chosen;
    DiscountGrid *m_grid;
    QStandardItemModel *m_discounts;
    QString m_shownGroup; // the group whose discounts the grid shows
    bool m_filling = false;
};

// "Hesaplar (Araçlar) / Birim": the accounts with their form, the units.
class AccountsPage : public SettingsPage
{
    Q_OBJECT
public:
    AccountsPage(Database &dm, Session &session, QWidget *parent = nullptr);
    void opening() override;
    bool accept() override;
    void closing() override;

    ListEditor *accounts() const { return m_accounts; }
    ListEditor *units() const { return m_units; }
    // Where the vehicle's internet account panel is placed.
    QWidget *vehicleAccountArea() const { return m_vehicleArea; }

signals:
    // "İnt.Hesabı": the selected account's internet login is wanted.
    void vehicleAccountRequested(int hesapNo, const QString &accountName);

private:
    QWidget *buildAccountFields();
    void loadAccount(qint64 key);
    qint64 storeAccount(qint64 key, const QString &name);

    LookupLists m_lists;
    ListEditor *m_accounts;
    ListEditor *m_units;
    QComboBox *m_currency;
    QCheckBox *m_paymentPlace;
    QLineEdit *m_mobile;
    QCheckBox *m_mainDepot;
    QString m_colour;
    QPushButton *m_internet;
    QWidget *m_vehicleArea;
};

// "Gelir Gider - Kategori": main categories, their sub categories, "Taşı".
class CashCategoriesPage : public SettingsPage
{
    Q_OBJECT
public:
    CashCategoriesPage(Database &dm, Session &session, QWidget *parent = nullptr);
    void opening() override;
    bool accept() override;
    void closing() override;

    ListEditor *mains() const { return m_mains; }
    ListEditor *subs() const { return m_subs; }
    bool moving() const { return m_moveKey >= 0; }

private:
    void startMove();
    void mainClicked();
    void forgetMove();

    LookupLists m_lists;
    ListEditor *m_mains;
    ListEditor *m_subs;
    QPushButton *m_move;
    qint64 m_moveKey = -1;
};

} // namespace zozir
