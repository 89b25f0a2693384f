// Registering ".rgr" with a freedesktop desktop: the texts written, and the
// real desktop tools reading them back from a home folder of the test's own.
#include "platform/qtplattform.h"
#include "settings/core/filtypstexter.h"
#include "testmiljo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Filtypstexter;

namespace {

// Written out in full so that the tests compare against a fixed text and not against what mimetyp
// returns; the first test ties the two together.
const QString Typ = QStringLiteral("application/x-vikanto7-register");

using Testmiljo::läs;

// Writes a file, making the folders on its way.
bool skriv(const QString &sökväg, const QByteArray &data) {
    // mkpath also succeeds when the folders are already there, so the same helper can create a
    // file or overwrite one.
    QDir().mkpath(QFileInfo(sökväg).absolutePath());
    return Testmiljo::skriv(sökväg, data);
}

// A home folder of its own, with the XDG folders inside it.
struct Hem {
    // The folder and its contents are removed when the Hem goes out of scope, so tests that make
    // their own Hem start without files from an earlier one.
    QTemporaryDir tmp;
    QString data() const { return tmp.filePath(QStringLiteral("data")); }
    // A folder with a blank in its name, as a user's program folder may have.
    QString konfig() const { return tmp.filePath(QStringLiteral("konfig")); }
    QString program() const { return tmp.filePath(QStringLiteral("Mina program/vikanto7")); }
    QString desktop() const { return data() + QStringLiteral("/applications/vikanto7.desktop"); }
    QString paket() const { return data() + QStringLiteral("/mime/packages/vikanto7.xml"); }
    QString mimeapps() const { return konfig() + QStringLiteral("/mimeapps.list"); }

    // The machine's folders of an installed Vikanto7: <system>/bin and <system>/share.
    QString system() const { return tmp.filePath(QStringLiteral("system")); }
    QString installerat() const { return system() + QStringLiteral("/bin/vikanto7"); }

    // The variables are set for the whole process and are inherited by the tools it starts. A Hem
    // must therefore exist before anything is registered, and a later one takes over from an
    // earlier. XDG_DATA_DIRS names just the test's own system folder, which keeps the machine's
    // real entries out of the results.
    Hem() {
        qputenv("HOME", tmp.path().toUtf8());
        qputenv("XDG_DATA_HOME", data().toUtf8());
        qputenv("XDG_CONFIG_HOME", konfig().toUtf8());
        qputenv("XDG_DATA_DIRS", (system() + QStringLiteral("/share")).toUtf8());
        // The program must exist for the desktop to offer it.
        // It writes down the arguments it was started with.
        skriv(program(), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argument\"\n");
        // A newly written file is not executable, and a desktop may ignore an entry whose program
        // cannot be run.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void registrera() { registrera(program()); }
    // Extension, name and description are fixed, so the tests vary only the program path and the
    // files around it. A new QtPlattform is made for each call, as at a new start of the program.
    void registrera(const QString &programSökväg) {
        QtPlattform p;
        p.registreraFiltyp(programSökväg, QStringLiteral(".rgr"), QStringLiteral("Vikanto7"),
                           QStringLiteral("Adressfil till Vikanto7"));
    }

    // The package's files in the system folder, and the installed program
    // beside them; without the entry, only the program.
    void installera(bool medPost = true) {
        // The script is copied to system/bin, beside the system/share that XDG_DATA_DIRS points
        // at. That placing is what lets a registration connect the program with the package's
        // entry.
        skriv(installerat(), läs(program()));
        QFile::setPermissions(installerat(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!medPost)
            return;
        // The real packaging files are copied instead of texts made up here, so a change in them
        // is tried by these tests too.
        const QString källa = QStringLiteral(VIKANTO_TESTDATA "/../packaging/org.example.Vikanto7");
        skriv(system() + QStringLiteral("/share/applications/org.example.Vikanto7.desktop"),
              läs(källa + QStringLiteral(".desktop")));
        skriv(system() + QStringLiteral("/share/mime/packages/org.example.Vikanto7.xml"),
              läs(källa + QStringLiteral(".xml")));
    }

    // The user's copies a start from a build folder writes.
    QStringList egnaKopior() const {
        // Returns the names of those of the four files that exist: an empty list means no copy was
        // written, and a size of 4 means the set is complete.
        QStringList ut;
        for (const QString &f : {desktop(), paket(), data() + QStringLiteral("/icons/hicolor/32x32/apps/vikanto7.png"),
                                 data() + QStringLiteral("/icons/hicolor/48x48/apps/vikanto7.png")})
            if (QFileInfo::exists(f))
                ut << QFileInfo(f).fileName();
        return ut;
    }

    // The cache tools run on their own; wait until their caches know our type.
    bool cachernaKlara() const {
        // Both caches are required, because they are built by different tools that may finish in
        // either order: one knows the type, the other which entry handles it.
        return läs(data() + QStringLiteral("/mime/types")).contains(Typ.toUtf8()) &&
               läs(data() + QStringLiteral("/applications/mimeinfo.cache")).contains(Typ.toUtf8());
    }

    // Returns standard output followed by standard error, trimmed. The tools' closing line break
    // therefore does not disturb a comparison, and an error message turns up in the failed test's
    // text. Pass kod when the exit code matters as well.
    QString kör(const QString &program, const QStringList &argument, int *kod = nullptr) const {
        QProcess p;
        // Taken at the time of the call, so it contains the folders the Hem constructor put in the
        // environment. The changes below apply to the started tool and not to the test process.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under GNOME, xdg-mime asks GIO, which reads the shared-mime-info database.
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        // Plain local file access and no session bus keep the tools away from services of the
        // desktop the tests happen to run on.
        env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        p.setProcessEnvironment(env);
        p.start(program, argument);
        p.waitForFinished(20000);
        if (kod)
            *kod = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }
};

// Searches PATH. Tests use it to skip, or to leave out a part, where a tool is not installed.
bool harVerktyg(const char *namn) { return !QStandardPaths::findExecutable(QString::fromUtf8(namn)).isEmpty(); }

} // namespace

class TestFiltyp : public QObject {
    Q_OBJECT

private slots:
    void namnen() {
        // The type and the entry's file name are both formed from the program name in lower case.
        QCOMPARE(mimetyp(QStringLiteral("Vikanto7")), Typ);
        QCOMPARE(desktopId(QStringLiteral("Vikanto7")), QStringLiteral("vikanto7.desktop"));
    }

    void exec_argument_data() {
        QTest::addColumn<QString>("sökväg");
        QTest::addColumn<QString>("exec");
        QTest::newRow("enkel") << "/opt/vikanto7/vikanto7"
                               << "\"/opt/vikanto7/vikanto7\"";
        QTest::newRow("blanksteg") << "/hem/åsa/Mina program/vikanto7"
                                   << "\"/hem/åsa/Mina program/vikanto7\"";
        // Two layers of escaping meet here. Quoting the argument turns the quotation mark into \"
        // and the entry's own string rules then double the backslash, so the file holds two
        // backslashes before the mark.
        QTest::newRow("citattecken") << "/a\"b/v"
                                     << "\"/a\\\\\"b/v\"";
        QTest::newRow("dollar och bakåtfnutt") << "/a$b`c/v"
                                               << "\"/a\\\\$b\\\\`c/v\"";
        // A backslash passes both layers and is doubled twice: one in the path becomes two by the
        // quoting and four in the file.
        QTest::newRow("bakstreck") << "/a\\b/v"
                                   << "\"/a\\\\\\\\b/v\"";
    }
    void exec_argument() {
        QFETCH(QString, sökväg);
        QFETCH(QString, exec);
        QCOMPARE(execArgument(sökväg), std::optional<QString>(exec));
        // What the entry says is read back as the same program.
        QCOMPARE(execProgram(desktopPost(QStringLiteral("Vikanto7"), sökväg, Typ, QString())),
                 std::optional<QString>(sökväg));
    }

    // Paths that no entry can carry so that every desktop reads them back:
    // line breaks, a percent sign, a name that was not valid UTF-8.
    void exec_argument_som_inte_kan_skrivas_data() {
        QTest::addColumn<QString>("sökväg");
        QTest::newRow("radbrytning") << QStringLiteral("/a\nb/v");
        // In an Exec line a percent sign starts a field code such as %f, so a path containing one
        // could be read as something else.
        QTest::newRow("procent") << QStringLiteral("/100%/v");
        QTest::newRow("procent och fältkod") << QStringLiteral("/a%f/v");
        // Bytes that are not valid UTF-8 become replacement characters when decoded. The original
        // name can then no longer be recovered, and an entry would point at another file.
        QTest::newRow("ogiltig UTF-8") << QString::fromUtf8("/hem/\xff\xfe/vikanto7");
        QTest::newRow("tom") << QString();
    }
    void exec_argument_som_inte_kan_skrivas() {
        QFETCH(QString, sökväg);
        // Both levels must refuse: no argument from execArgument, and an empty entry from
        // desktopPost instead of one with a broken Exec line.
        QVERIFY(!execArgument(sökväg).has_value());
        QVERIFY(desktopPost(QStringLiteral("Vikanto7"), sökväg, Typ, QString()).isEmpty());
    }

    void exec_program_data() {
        QTest::addColumn<QByteArray>("post");
        QTest::addColumn<QString>("program");
        QTest::newRow("installerad") << QByteArray("[Desktop Entry]\nName=V\nExec=vikanto7 %f\n") << "vikanto7";
        // Spaces around the equals sign and a carriage return at the line end are accepted. The
        // quotes are taken off, so the blank inside the path remains part of the program.
        QTest::newRow("CR LF och blanksteg")
            << QByteArray("[Desktop Entry]\r\nExec = \"/opt/v 7/vikanto7\" %f\r\n") << "/opt/v 7/vikanto7";
        // Only the Exec of the main group counts, even when another group with an Exec of its own
        // comes first.
        QTest::newRow("Exec i en annan grupp")
            << QByteArray("[Desktop Action x]\nExec=/fel\n[Desktop Entry]\nExec=/rätt %f\n") << "/rätt";
        QTest::newRow("ExecX är ingen Exec") << QByteArray("[Desktop Entry]\nExecX=/fel\n") << QString();
        QTest::newRow("ingen Exec") << QByteArray("[Desktop Entry]\nName=V\n") << QString();
        // Without the closing quote there is no telling where the program ends, so no program is
        // given rather than a guess.
        QTest::newRow("citat utan slut") << QByteArray("[Desktop Entry]\nExec=\"/a b %f\n") << QString();
    }
    void exec_program() {
        QFETCH(QByteArray, post);
        QFETCH(QString, program);
        const std::optional<QString> svar = execProgram(post);
        // An empty expected program stands for no answer. The second comparison is needed because
        // value_or alone cannot tell an empty answer from a missing one.
        QCOMPARE(svar.value_or(QString()), program);
        QCOMPARE(svar.has_value(), !program.isEmpty());
    }

    void mimeapps_data() {
        QTest::addColumn<QByteArray>("före");
        QTest::addColumn<QByteArray>("efter");
        const QByteArray vår = "application/x-vikanto7-register=vikanto7.desktop;\n";
        QTest::newRow("ingen fil") << QByteArray() << "[Default Applications]\n" + vår;
        // A missing section is added last, after a blank line, and the sections before it stay
        // byte for byte.
        QTest::newRow("andra sektioner behålls")
            << QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n")
            << "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n" + vår;
        // Our line goes directly below the section's heading. The user's other lines keep their
        // order, comments included.
        QTest::newRow("in i befintlig sektion")
            << QByteArray("[Default Applications]\ntext/html=firefox.desktop\n# kommentar\n[Added Associations]\n")
            << "[Default Applications]\n" + vår + "text/html=firefox.desktop\n# kommentar\n[Added Associations]\n";
        // The first entry in the line is the default, so ours is put in front and the other
        // program is kept after it as a second choice.
        QTest::newRow("annans anspråk tas tillbaka")
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=annan.desktop;\n")
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=vikanto7.desktop;annan.desktop;\n");
        QTest::newRow("redan vår") << "[Default Applications]\n" + vår << "[Default Applications]\n" + vår;
        // The first line for the type is the one kept. The second is dropped whole, and its
        // x.desktop is not merged into the first.
        QTest::newRow("dubbel rad tas bort")
            << "[Default Applications]\n" + vår + "application/x-vikanto7-register=x.desktop\n"
            << "[Default Applications]\n" + vår;
        // An entry listed as removed would work against the default being set, so our name is
        // taken out of that line while x.desktop stays there.
        QTest::newRow("borttagen association")
            << QByteArray("[Removed Associations]\napplication/x-vikanto7-register=vikanto7.desktop;x.desktop;\n")
            << "[Removed Associations]\napplication/x-vikanto7-register=x.desktop;\n\n[Default Applications]\n" + vår;
        // The missing line break is supplied, so that text added later cannot run together with
        // the last line.
        QTest::newRow("utan sista radbrytning") << QByteArray("[Default Applications]\ntext/html=firefox.desktop")
                                                << "[Default Applications]\n" + vår + "text/html=firefox.desktop\n";
    }
    void mimeapps() {
        QFETCH(QByteArray, före);
        QFETCH(QByteArray, efter);
        QCOMPARE(mimeappsMedStandard(före, Typ, QStringLiteral("vikanto7.desktop")), efter);
        // Applying it again changes nothing.
        QCOMPARE(mimeappsMedStandard(efter, Typ, QStringLiteral("vikanto7.desktop")), efter);
    }

    // The installed program leaves the user's own choice alone.
    void mimeapps_for_installerad_data() {
        QTest::addColumn<QByteArray>("före");
        QTest::addColumn<QStringList>("borttagna");
        QTest::addColumn<QByteArray>("efter");
        const QByteArray vår = "application/x-vikanto7-register=org.example.Vikanto7.desktop;\n";
        QTest::newRow("ingen fil") << QByteArray() << QStringList() << "[Default Applications]\n" + vår;
        QTest::newRow("ingen standard för typen")
            << QByteArray("[Default Applications]\ntext/html=firefox.desktop\n") << QStringList()
            << "[Default Applications]\n" + vår + "text/html=firefox.desktop\n";
        // What counts is who stands first. Another program leads this line, so the whole text
        // stays as it was even though vikanto7.desktop comes later in it.
        const QByteArray annans =
            "[Default Applications]\napplication/x-vikanto7-register=annan.desktop;vikanto7.desktop;\n";
        QTest::newRow("annans standard står kvar") << annans << QStringList() << annans;
        QTest::newRow("annans standard står kvar också när vår post är borta")
            << annans << QStringList{QStringLiteral("vikanto7.desktop")} << annans;
        // The line is led by an entry from the egna list, so the installed entry may take the
        // first place. The earlier names follow in their old order.
        QTest::newRow("en Vikanto7-post tas tillbaka")
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=vikanto7.desktop;annan.desktop;\n")
            << QStringList()
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=org.example.Vikanto7.desktop;"
                          "vikanto7.desktop;annan.desktop;\n");
        // Same line as in the row above, but now vikanto7.desktop is named as removed and is
        // dropped, so the default does not go on listing an entry that is gone.
        QTest::newRow("en borttagen Vikanto7-post försvinner ur raden")
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=vikanto7.desktop;annan.desktop;\n")
            << QStringList{QStringLiteral("vikanto7.desktop")}
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=org.example.Vikanto7.desktop;"
                          "annan.desktop;\n");
        // Unlike mimeappsMedStandard, this function leaves the Removed Associations section
        // untouched, yet it still adds a default where the type has none.
        const QByteArray borttagen =
            "[Removed Associations]\napplication/x-vikanto7-register=org.example.Vikanto7.desktop;\n";
        QTest::newRow("användarens borttagna association står kvar")
            << borttagen << QStringList() << borttagen + "\n[Default Applications]\n" + vår;
    }
    void mimeapps_for_installerad() {
        QFETCH(QByteArray, före);
        QFETCH(QStringList, borttagna);
        QFETCH(QByteArray, efter);
        const QString id = QStringLiteral("org.example.Vikanto7.desktop");
        const QStringList egna = {id, QStringLiteral("vikanto7.desktop")};
        // The first call tests the change, the next that its result is stable: a second start with
        // the same arguments must find nothing left to alter.
        QCOMPARE(mimeappsForInstallerad(före, Typ, id, egna, borttagna), efter);
        QCOMPARE(mimeappsForInstallerad(efter, Typ, id, egna, borttagna), efter);
    }

    // The files the package installs name the same type, extension and icon
    // as the program and the install rules.
    void paketets_filer() {
        // The path lacks a suffix; each file is reached by adding its own. The files' common name
        // is also the id that the icon line and the metainfo must repeat.
        const QString källa = QStringLiteral(VIKANTO_TESTDATA "/../packaging/") + InstalleratId;
        const QByteArray post = läs(källa + QStringLiteral(".desktop"));
        QVERIFY(post.startsWith("[Desktop Entry]\n"));
        // The leading line break ties the key to the start of a line, so a longer key ending in
        // the same word cannot satisfy the check.
        QVERIFY(post.contains("\nMimeType=" + Typ.toUtf8() + ";\n"));
        QVERIFY(post.contains("\nIcon=" + InstalleratId.toUtf8() + "\n"));
        QCOMPARE(execProgram(post), std::optional<QString>(QStringLiteral("vikanto7")));
        QVERIFY(post.contains("\nExec=vikanto7 %f\n"));
        const QByteArray paket = läs(källa + QStringLiteral(".xml"));
        QVERIFY(paket.contains("<mime-type type=\"" + Typ.toUtf8() + "\">"));
        QVERIFY(paket.contains("<glob pattern=\"*.rgr\"/>"));
        QVERIFY(paket.contains("<comment>Adressfil till Vikanto7</comment>"));
        QVERIFY(läs(källa + QStringLiteral(".metainfo.xml")).contains("<id>" + InstalleratId.toUtf8() + "</id>"));
        QVERIFY(QFileInfo::exists(källa + QStringLiteral(".svg")));
    }

    void paketet_och_posten() {
        const QByteArray paket = mimepaket(Typ, QStringLiteral(".rgr"), QStringLiteral("Adressfil till Vikanto7"));
        QVERIFY(paket.contains("<mime-type type=\"application/x-vikanto7-register\">"));
        QVERIFY(paket.contains("<comment>Adressfil till Vikanto7</comment>"));
        QVERIFY(paket.contains("<glob pattern=\"*.rgr\"/>"));
        const QByteArray post = desktopPost(QStringLiteral("Vikanto7"), QStringLiteral("/opt/v 7/vikanto7"), Typ,
                                            QStringLiteral("vikanto7"));
        QVERIFY(post.startsWith("[Desktop Entry]\n"));
        QVERIFY(post.contains("\nName=Vikanto7\n"));
        // The path is quoted because of its blank, while %f stands outside the quotes, where it is
        // still replaced by the file to open.
        QVERIFY(post.contains("\nExec=\"/opt/v 7/vikanto7\" %f\n"));
        QVERIFY(post.contains("\nMimeType=application/x-vikanto7-register;\n"));
        QVERIFY(post.contains("\nIcon=vikanto7\n"));
    }

    void skrivbordets_verktyg_laser_registreringen() {
        if (!harVerktyg("update-mime-database") || !harVerktyg("update-desktop-database") || !harVerktyg("xdg-mime"))
            QSKIP("the freedesktop tools are not installed");
        Hem hem;
        hem.registrera();
        QVERIFY(QFileInfo::exists(hem.paket()));
        QVERIFY(QFileInfo::exists(hem.desktop()));
        // The registration does not wait for the cache tools, so the test polls for up to 20
        // seconds before asking the desktop anything.
        QTRY_VERIFY_WITH_TIMEOUT(hem.cachernaKlara(), 20000);

        QVERIFY(läs(hem.desktop()).contains("\nExec=\"" + hem.program().toUtf8() + "\" %f\n"));
        QVERIFY(QFileInfo::exists(hem.data() + QStringLiteral("/icons/hicolor/32x32/apps/vikanto7.png")));
        if (harVerktyg("gtk-update-icon-cache")) {
            // The icon theme gets its cache, and a folder that changed later makes it anew.
            const QString cache = hem.data() + QStringLiteral("/icons/hicolor/icon-theme.cache");
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cache).size() > 0, 20000);
            const QDateTime första = QFileInfo(cache).lastModified();
            // Waits past a full second, so that a rebuilt cache gets a later time even where file
            // times are kept in whole seconds.
            QTest::qWait(1100);
            QVERIFY(skriv(hem.data() + QStringLiteral("/icons/hicolor/32x32/apps/annan.png"),
                          läs(hem.data() + QStringLiteral("/icons/hicolor/32x32/apps/vikanto7.png"))));
            hem.registrera();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cache).lastModified() > första, 20000);
        }

        // The name has a blank and a national letter, the two things most likely to be damaged on
        // the way from the desktop to the program.
        const QString rgr = hem.tmp.filePath(QStringLiteral("Mina vänner.rgr"));
        QVERIFY(skriv(rgr, "Andersson\r\nAnna\r\n"));
        QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), rgr}), Typ);
        QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), Typ}),
                 QStringLiteral("vikanto7.desktop"));

        if (harVerktyg("desktop-file-validate")) {
            int kod = -1;
            const QString ut = hem.kör(QStringLiteral("desktop-file-validate"), {hem.desktop()}, &kod);
            // The exit code and the output are both checked, and the output becomes the failure
            // message, so the validator's complaint is seen directly.
            QVERIFY2(kod == 0 && !ut.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(ut));
        }
        if (harVerktyg("gio")) {
            // GIO parses the Exec line and looks for the program it names.
            const QString ut = hem.kör(QStringLiteral("gio"), {QStringLiteral("mime"), Typ});
            QVERIFY2(ut.contains(QStringLiteral("Default application for “application/x-vikanto7-register”: "
                                                "vikanto7.desktop")),
                     qPrintable(ut));
            // Opening the file through the entry starts this program with the
            // file's path as one argument, blanks and national letters included.
            const QString argument = QFileInfo(hem.program()).absolutePath() + QStringLiteral("/argument");
            hem.kör(QStringLiteral("gio"), {QStringLiteral("launch"), hem.desktop(), rgr});
            // The script writes one argument per line. A path split at its blank would give two
            // lines, the second being vänner.rgr, and the comparison would fail. The program is
            // started apart from gio, hence the waiting.
            QTRY_COMPARE_WITH_TIMEOUT(läs(argument), rgr.toUtf8() + "\n", 10000);
        }
    }

    void andra_starten_lamnar_samma_filer() {
        Hem hem;
        hem.registrera();
        const QStringList filer = {hem.paket(), hem.desktop(), hem.mimeapps()};
        QList<QByteArray> innehåll;
        QList<QDateTime> tider;
        for (const QString &f : filer) {
            innehåll << läs(f);
            // The times are noted along with the contents, because a rewrite with identical bytes
            // would otherwise go unnoticed.
            tider << QFileInfo(f).lastModified();
            QVERIFY2(!innehåll.last().isEmpty(), qPrintable(f));
        }
        // Without this pause a second writing within the same second could leave an equal time
        // stamp and pass as untouched.
        QTest::qWait(1100);
        hem.registrera();
        for (int i = 0; i < filer.size(); ++i) {
            QCOMPARE(läs(filer[i]), innehåll[i]);
            QCOMPARE(QFileInfo(filer[i]).lastModified(), tider[i]);
        }
    }

    void annans_ansprak_tas_tillbaka() {
        Hem hem;
        // The type's line stands last in its section, which shows that it is changed in place and
        // not moved up below the heading.
        QVERIFY(skriv(hem.mimeapps(), "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                                      "text/html=firefox.desktop\n"
                                      "application/x-vikanto7-register=annan.desktop;\n"));
        hem.registrera();
        QCOMPARE(läs(hem.mimeapps()),
                 QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                            "text/html=firefox.desktop\n"
                            "application/x-vikanto7-register=vikanto7.desktop;annan.desktop;\n"));
        if (harVerktyg("xdg-mime"))
            QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), Typ}),
                     QStringLiteral("vikanto7.desktop"));
    }

    // A mimeapps.list over 1 MB is neither read whole nor rewritten at every
    // start; one of exactly 1 MB still gets our default.
    void stor_mimeapps_lamnas_i_fred_data() {
        QTest::addColumn<qint64>("storlek");
        QTest::addColumn<bool>("skrivs");
        // The limit is 2 to the power of 20, or 1048576 bytes. The two rows lie on either side of
        // it, so a shift by one byte in the comparison is caught.
        QTest::newRow("1 MB och en byte") << (qint64(1) << 20) + 1 << false;
        QTest::newRow("precis 1 MB") << (qint64(1) << 20) << true;
    }
    void stor_mimeapps_lamnas_i_fred() {
        QFETCH(qint64, storlek);
        QFETCH(bool, skrivs);
        Hem hem;
        QByteArray lista = "[Default Applications]\ntext/html=firefox.desktop\n";
        while (lista.size() < storlek)
            lista += '#' + QByteArray(std::min<qint64>(98, storlek - lista.size() - 2), 'x') + '\n';
        QCOMPARE(lista.size(), storlek);
        QVERIFY(skriv(hem.mimeapps(), lista));
        hem.registrera();
        QCOMPARE(läs(hem.mimeapps()).contains("application/x-vikanto7-register=vikanto7.desktop;"), skrivs);
        if (!skrivs)
            QCOMPARE(läs(hem.mimeapps()), lista);
        // The rest of the registration is done all the same.
        QVERIFY(QFileInfo::exists(hem.desktop()));
    }

    void oskrivbar_mapp_ger_ingen_krasch() {
        Hem hem;
        // A plain file takes the place of the data folder, so no folder can be made below it. The
        // configuration folder is separate and remains writable.
        QVERIFY(skriv(hem.data(), "en fil där mappen skulle ligga"));
        hem.registrera();
        QVERIFY(!QFileInfo::exists(hem.desktop()));
        // The steps that can still be done are done.
        QVERIFY(läs(hem.mimeapps()).contains("application/x-vikanto7-register=vikanto7.desktop;"));
    }

    // With the package's entry and type on the machine, the installed program
    // copies none of them and only sets a default where the user has none.
    void installerat_program_skriver_inga_kopior() {
        Hem hem;
        // The package must be in place before the registration runs, since its entry is what makes
        // the program count as installed.
        hem.installera();
        hem.registrera(hem.installerat());
        QCOMPARE(hem.egnaKopior(), QStringList());
        // The comparison covers the whole file: one section with one line, and no trace of the
        // entry name a build folder would use.
        QCOMPARE(läs(hem.mimeapps()),
                 QByteArray("[Default Applications]\napplication/x-vikanto7-register=org.example.Vikanto7.desktop;\n"));
        if (harVerktyg("xdg-mime"))
            QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), Typ}),
                     QStringLiteral("org.example.Vikanto7.desktop"));

        // Someone else's default stays.
        const QByteArray annan = "[Default Applications]\napplication/x-vikanto7-register=annan.desktop;\n";
        QVERIFY(skriv(hem.mimeapps(), annan));
        hem.registrera(hem.installerat());
        QCOMPARE(läs(hem.mimeapps()), annan);
        QCOMPARE(hem.egnaKopior(), QStringList());
    }

    // The same program without the package's entry beside it is a program
    // from a folder the desktop does not know: it writes its own copies.
    void utan_installerad_post_skrivs_kopiorna() {
        Hem hem;
        hem.installera(false);
        hem.registrera(hem.installerat());
        // Four means the entry, the type description and both icon sizes. The next check shows
        // that the entry names the program by its full path.
        QCOMPARE(hem.egnaKopior().size(), 4);
        QVERIFY(läs(hem.desktop()).contains("\nExec=\"" + hem.installerat().toUtf8() + "\" %f\n"));
        QVERIFY(läs(hem.mimeapps()).contains("application/x-vikanto7-register=vikanto7.desktop;"));
    }

    // A build folder that was removed: its entry goes at the next start of any
    // Vikanto7. The installed one also takes its copies away and the default.
    void borttagen_byggmapp_data() {
        QTest::addColumn<bool>("installerad");
        QTest::newRow("nästa start är den installerade") << true;
        QTest::newRow("nästa start är en annan byggmapp") << false;
    }
    void borttagen_byggmapp() {
        QFETCH(bool, installerad);
        Hem hem;
        const QString bygge = hem.tmp.filePath(QStringLiteral("bygge/vikanto7"));
        QVERIFY(skriv(bygge, läs(hem.program())));
        // The execute right is needed for the build folder's program to count as one that can be
        // started; the copy made above does not have it.
        QVERIFY(QFile::setPermissions(bygge, QFile::ReadOwner | QFile::ExeOwner));
        hem.registrera(bygge);
        QCOMPARE(hem.egnaKopior().size(), 4);
        // From here the user's entry names a program that no longer exists. This is the state the
        // next registration has to recognise.
        QVERIFY(QFile::remove(bygge));

        if (installerad) {
            // Installed only now, after the build folder has registered itself, so the copies and
            // the old default are in place for the installed program to clear.
            hem.installera();
            hem.registrera(hem.installerat());
            QCOMPARE(hem.egnaKopior(), QStringList());
            // vikanto7.desktop must be gone from the line as well, because its entry was removed
            // and the name would lead nowhere.
            QCOMPARE(läs(hem.mimeapps()), QByteArray("[Default Applications]\napplication/x-vikanto7-register="
                                                     "org.example.Vikanto7.desktop;\n"));
        } else {
            hem.registrera();
            QVERIFY(läs(hem.desktop()).contains("\nExec=\"" + hem.program().toUtf8() + "\" %f\n"));
            // The default already names the right entry, so it stays a single line without a
            // repeated name; only the entry's Exec changes.
            QCOMPARE(läs(hem.mimeapps()),
                     QByteArray("[Default Applications]\napplication/x-vikanto7-register=vikanto7.desktop;\n"));
        }
    }

    // A program path no entry can carry: nothing is registered, the user's
    // defaults stay as they were, and an entry of ours that lost its program
    // still goes.
    void sokvag_som_inte_kan_skrivas_data() {
        QTest::addColumn<QString>("mapp");
        QTest::newRow("procent") << QStringLiteral("100%");
        QTest::newRow("ogiltig UTF-8") << QString::fromUtf8("ogiltig-\xff");
    }
    void sokvag_som_inte_kan_skrivas() {
        QFETCH(QString, mapp);
        Hem hem;
        const QByteArray före = "[Default Applications]\napplication/x-vikanto7-register=annan.desktop;\n";
        QVERIFY(skriv(hem.mimeapps(), före));
        // The entry names a file that was never made, so it counts as one of ours that lost its
        // program.
        QVERIFY(skriv(hem.desktop(),
                      "[Desktop Entry]\nExec=\"" + hem.tmp.filePath(QStringLiteral("borta")).toUtf8() + "\" %f\n"));
        hem.registrera(hem.tmp.filePath(mapp + QStringLiteral("/vikanto7")));
        // Another program holds the default and keeps it. Claiming the type without a usable entry
        // would leave the files with nothing to open them.
        QCOMPARE(läs(hem.mimeapps()), före);
        QCOMPARE(hem.egnaKopior(), QStringList());
    }

    // A list that is there but cannot be read is never written from nothing.
    void olasbar_mimeapps_skrivs_inte_om_data() {
        QTest::addColumn<bool>("mapp");
        QTest::newRow("en mapp där listan ska vara") << true;
        QTest::newRow("utan läsrätt") << false;
    }
    void olasbar_mimeapps_skrivs_inte_om() {
        QFETCH(bool, mapp);
        Hem hem;
        const QByteArray innehåll = "[Default Applications]\ntext/html=firefox.desktop\n";
        if (mapp) {
            // A folder bearing the list's name exists but cannot be opened as a file, which must
            // not be mistaken for a list that is missing.
            QVERIFY(QDir().mkpath(hem.mimeapps()));
            hem.registrera();
            QVERIFY(QFileInfo(hem.mimeapps()).isDir());
            QVERIFY(QFileInfo::exists(hem.desktop())); // the other steps are done
            return;
        }
        QVERIFY(skriv(hem.mimeapps(), innehåll));
        // An empty set of permissions takes away reading for the owner too.
        QVERIFY(QFile::setPermissions(hem.mimeapps(), QFileDevice::Permissions()));
        // Root reads every file: the registration then runs as nobody, in
        // folders nobody may write, with the list still only root's.
        const bool root = ::geteuid() == 0;
        if (root) {
            for (const QString &m : {hem.tmp.path(), hem.konfig(), hem.data()}) {
                QDir().mkpath(m);
                // These are Qt's flags, with one hexadecimal digit each for owner, user, group and
                // others, so 0x7777 gives everybody full access. The folders must be open before
                // the change of user, or the other steps would fail for the wrong reason.
                QVERIFY(QFile::setPermissions(m, QFileDevice::Permissions(0x7777)));
            }
            // Only the effective user changes. The real user is still root, which is what allows
            // the way back after the registration.
            QVERIFY(::seteuid(65534) == 0);
        }
        hem.registrera();
        if (root)
            QVERIFY(::seteuid(0) == 0);
        // The right to read is given back first; otherwise the test could not see whether the
        // content was kept.
        QFile::setPermissions(hem.mimeapps(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(läs(hem.mimeapps()), innehåll);
        QVERIFY(QFileInfo::exists(hem.desktop()));
    }

    // The list on a really full disk: the old one stays whole, in both the
    // small and the large case, and no temporary file is left.
    void full_disk_lamnar_mimeapps_hel_data() {
        QTest::addColumn<int>("storlek");
        QTest::newRow("liten") << 200;
        QTest::newRow("stor") << 400000;
    }
    void full_disk_lamnar_mimeapps_hel() {
        QFETCH(int, storlek);
        if (::geteuid() != 0)
            QSKIP("needs root to mount a tmpfs");
        Hem hem;
        QVERIFY(QDir().mkpath(hem.konfig()));
        const QByteArray mapp = QFile::encodeName(hem.konfig());
        // The small file system is laid over the configuration folder alone, so the disk is full
        // for the list but not for the entry and the icons. The size of 1 MB makes it quick to
        // fill.
        if (::mount("tmpfs", mapp.constData(), "tmpfs", 0, "size=1m,mode=0755") != 0)
            QSKIP(
                qPrintable(QStringLiteral("mount of a tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno))));
        // Unmounts on every way out, also when a check returns early. Being declared after hem it
        // is destroyed before it, so the mount is gone when the temporary folder is deleted.
        // MNT_DETACH works even if a file there is still open.
        struct Avmontera {
            QByteArray mapp;
            ~Avmontera() { ::umount2(mapp.constData(), MNT_DETACH); }
        } avmontera{mapp};

        QByteArray före = "[Added Associations]\n";
        // Builds whole lines until the size is reached. Even the large list stays below the 1 MB
        // limit tested above, so the registration does try to rewrite it and is not stopped by the
        // size.
        for (int i = 0; före.size() < storlek; ++i)
            före += "application/x-prov" + QByteArray::number(i) + "=prov.desktop;\n";
        QVERIFY(skriv(hem.mimeapps(), före));
        const int fd = ::open(QFile::encodeName(hem.konfig() + QStringLiteral("/.fyllnad")).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'x');
        // Whole blocks fill the disk quickly, and single bytes then take what is left of the last
        // one, so that not even a short text fits.
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, "x", 1) > 0) {
        }
        // Shows that the writing stopped because the disk is full and not for another reason. It
        // has to come before the next system call, which could change errno.
        QCOMPARE(errno, ENOSPC);
        ::close(fd);

        hem.registrera();
        QCOMPARE(läs(hem.mimeapps()), före);
        // Hidden files are listed as well, since a temporary file may have a name that starts with
        // a dot. The filler and the list must be the only two.
        QCOMPARE(QDir(hem.konfig()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral(".fyllnad"), QStringLiteral("mimeapps.list")}));
        QVERIFY(QFileInfo::exists(hem.desktop())); // the steps elsewhere are done
    }
};

QTEST_MAIN(TestFiltyp)
#include "test_filtyp.moc"
