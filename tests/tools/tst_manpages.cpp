// The manual pages of the command-line programs (docs/man) against the
// programs' own --help: each page is the program's, describes every option the
// program lists, and no option the program does not have.

#include <QRegularExpression>
#include <QtTest>

#include "RunProgram.h"

namespace {

// The long options named in a --help text ("--name"; the bare "--" is not one).
QStringList ListedOptions(const QString& text)
{
    static const QRegularExpression option(QStringLiteral(R"((?<![\w-])--([a-z][a-z0-9-]*))"));
    QStringList names;
    for (auto it = option.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    names.removeDuplicates();
    names.sort();
    return names;
}

// The long options a page describes: the tags of its .TP paragraphs that are
// options (".B \-\-name" or ".BI \-\-name " ARG").
QStringList DescribedOptions(const QString& page)
{
    static const QRegularExpression tag(QStringLiteral(R"(^\.TP\n\.BI? \\-\\-([a-z][a-z0-9\\-]*))"),
                                        QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = tag.globalMatch(page); it.hasNext();)
        names << it.next().captured(1).remove(QLatin1Char('\\'));
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

class TestManPages : public QObject
{
    Q_OBJECT

private slots:
    void options_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("orfe-analyze") << ORFE_ANALYZE << "orfe-analyze";
        QTest::newRow("orfe-scale") << ORFE_SCALE << "orfe-scale";
        QTest::newRow("orfe-piano") << ORFE_PIANO << "orfe-piano";
    }
    void options()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        const RunResult help = RunProgram(program, {"--help"});
        QCOMPARE(help.status, 0);
        const QStringList listed = ListedOptions(help.out.join(QLatin1Char('\n')));
        QVERIFY2(listed.contains("help"), qPrintable(listed.join(' ')));

        QFile file(QStringLiteral(ORFE_MAN_DIR "/%1.1").arg(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        QVERIFY(page.startsWith(".TH " + name.toUpper() + " 1 "));
        QCOMPARE(DescribedOptions(page), listed);
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_manpages.moc"
