// Qt's own dialogs speak Swedish where the system's catalogue lacks a text.
#include "platform/svenska.h"

#include <QCoreApplication>
#include <QtTest>

// Each row asks QCoreApplication::translate for one text under one context and compares the answer
// with the Swedish expected. No dialog is opened, so the guiless main, which creates only a
// QCoreApplication, is enough.
class TestSvenska : public QObject {
    Q_OBJECT

private slots:
    // Qt keeps only the pointer and does not take ownership, so the translator is a member and
    // lives as long as the test object.
    void initTestCase() { QCoreApplication::installTranslator(&m_texter); }

    void texter_data() {
        QTest::addColumn<QByteArray>("kontext");
        QTest::addColumn<QByteArray>("källa");
        QTest::addColumn<QString>("svenska");
        QTest::newRow("fildialogens mapp")
            << QByteArray("QFileDialog") << QByteArray("Look in:") << QStringLiteral("Leta i:");
        QTest::newRow("avbryt-knappen") << QByteArray("QPlatformTheme") << QByteArray("Cancel")
                                        << QStringLiteral("Avbryt");
        QTest::newRow("mapptyp") << QByteArray("QAbstractFileIconProvider") << QByteArray("Folder")
                                 << QStringLiteral("Mapp");
        QTest::newRow("färgdialogen") << QByteArray("QColorDialog") << QByteArray("Select Color")
                                      << QStringLiteral("Välj färg");
        QTest::newRow("typsnittsdialogen")
            << QByteArray("QFontDialog") << QByteArray("Stri&keout") << QStringLiteral("&Genomstruken");
        QTest::newRow("textrutans meny") << QByteArray("QLineEdit") << QByteArray("&Paste")
                                         << QStringLiteral("Klistra &in");
        // When no translator knows a text, translate hands back the source text, so here the
        // expected value equals the key.
        QTest::newRow("okänd text står kvar")
            << QByteArray("QFileDialog") << QByteArray("Ingen sådan") << QStringLiteral("Ingen sådan");
        // The lookup goes by context as well as text: "Look in:" has a translation under
        // QFileDialog in the first row, but must not get one under QMenu.
        QTest::newRow("fel kontext står kvar")
            << QByteArray("QMenu") << QByteArray("Look in:") << QStringLiteral("Look in:");
    }
    void texter() {
        QFETCH(QByteArray, kontext);
        QFETCH(QByteArray, källa);
        QFETCH(QString, svenska);
        QCOMPARE(QCoreApplication::translate(kontext.constData(), källa.constData()), svenska);
    }

private:
    SvenskaQtTexter m_texter;
};

QTEST_GUILESS_MAIN(TestSvenska)
#include "test_svenska.moc"
