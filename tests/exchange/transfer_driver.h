/*
 * Drives the statistics transfer screen and its table chooser through their widgets, on top of an
 * AppFixture. Every helper looks its controls up by screen and object name at the time of the
 * call, so it works only while that screen is open. chooseTable picks the MDB option, which must
 * open the chooser, then selects a table by exact name and confirms it; load follows that with the
 * transfer screen's Command1. A failed QVERIFY returns only from the helper it is in, so the
 * calling test goes on running.
 */
#pragma once

// Drives the statistics transfer (Form29) and its table chooser (Form31) over an open item screen.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "analysis_fixture.h"
#include "app_fixture.h"
#include "ui/screen_names.h"

namespace velloq::test {

using namespace Qt::StringLiterals;

inline const QString kTransferForm = screens::statisticsTransfer;
inline const QString kChooserForm = screens::analysisTables;
inline const QString kThaiTable = u"ม1_คณิต_2566"_s;

class TransferDriver {
  public:
    explicit TransferDriver(AppFixture& app) : m_app(app) {}

    // An absent box gives a placeholder naming it, so a comparison fails readably instead of
    // crashing.
    QString text(const QString& name) const {
        auto* box = m_app.control<QLineEdit>(kTransferForm, name);
        return box ? box->text() : u"<no %1>"_s.arg(name);
    }
    void click(const QString& name) const {
        auto* button = m_app.control<QPushButton>(kTransferForm, name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        AppFixture::settle();
    }
    // Empty while the chooser is closed.
    QStringList listed() const {
        QStringList names;
        auto* list = m_app.control<QListWidget>(kChooserForm, u"List1"_s);
        for (int i = 0; list && i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    // Option "MDB", then the table in the chooser and "เลือกตาราง".
    void chooseTable(const QString& table) const {
        auto* mdb = m_app.control<QRadioButton>(kTransferForm, u"Option2"_s);
        QVERIFY(mdb);
        QTest::mouseClick(mdb, Qt::LeftButton);
        AppFixture::settle();
        auto* list = m_app.control<QListWidget>(kChooserForm, u"List1"_s);
        QVERIFY2(list, "the table chooser is not open");
        const QList<QListWidgetItem*> found = list->findItems(table, Qt::MatchExactly);
        // A missing or duplicated name fails here.
        QVERIFY2(found.size() == 1, qPrintable(table));
        list->setCurrentItem(found.first());
        auto* choose = m_app.control<QPushButton>(kChooserForm, u"Command1"_s);
        QTest::mouseClick(choose, Qt::LeftButton);
        AppFixture::settle();
    }
    // Chooses and loads the table.
    void load(const QString& table) const {
        chooseTable(table);
        click(u"Command1"_s);
    }

  private:
    // Held by reference, so the AppFixture must outlive the driver.
    AppFixture& m_app;
};

}  // namespace velloq::test
