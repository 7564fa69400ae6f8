// The interface's catalogues (ui/translations/orfe_<language>.ts): each one
// complete, with the texts of the French one, the same placeholders, markup and
// keyboard shortcuts as the English texts, and compiled into a catalogue the
// program finds by the locale's name.

#include <QFile>
#include <QKeySequence>
#include <QMap>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty
};

// Every message of a catalogue, in the file's order; empty if the file cannot be read.
QVector<Message> ReadCatalogue(const QString& language)
{
    QFile file(QStringLiteral(ORFE_TS_DIR "/orfe_%1.ts").arg(language));
    QVector<Message> messages;
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            messages.append({context, xml.readElementText(), QString(), QString()});
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError()) qWarning("orfe_%s.ts: %s", qPrintable(language), qPrintable(xml.errorString()));
    return xml.hasError() ? QVector<Message>() : messages;
}

// What a translation must keep of its source: the arguments (%1), the tags of
// rich text, and the mnemonic marks (&) of buttons, each sorted.
QStringList Kept(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(%\d|</?[a-z0-9]+|&(?=[^&\s]))"));
    QStringList kept;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        kept << it.next().captured();
    kept.sort();
    return kept;
}

const QStringList LANGUAGES{"fr", "de", "es"};

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

    QMap<QString, QVector<Message>> m_catalogues;

    void languages_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : LANGUAGES)
            QTest::newRow(qPrintable(language)) << language;
    }

private slots:
    void initTestCase()
    {
        for (const QString& language : LANGUAGES) {
            m_catalogues[language] = ReadCatalogue(language);
            QVERIFY2(!m_catalogues[language].isEmpty(), qPrintable(language));
        }
    }

    // Every text has a translation, none is left unfinished or obsolete.
    void complete_data() { languages_data(); }
    void complete()
    {
        QFETCH(QString, language);
        for (const Message& m : m_catalogues[language])
            QVERIFY2(m.type.isEmpty() && !m.translation.isEmpty(),
                     qPrintable(m.context + ": " + m.source + (m.type.isEmpty() ? "" : " (" + m.type + ")")));
    }

    // The same texts in the same contexts as the French catalogue: none missing, none extra.
    void sameTextsAsFrench_data() { languages_data(); }
    void sameTextsAsFrench()
    {
        QFETCH(QString, language);
        auto keys = [](const QVector<Message>& messages) {
            QStringList keys;
            for (const Message& m : messages)
                keys << m.context + QLatin1Char('\x1f') + m.source;
            keys.sort();
            return keys;
        };
        const QStringList french = keys(m_catalogues["fr"]);
        const QStringList these = keys(m_catalogues[language]);
        for (const QString& key : french)
            QVERIFY2(these.contains(key), qPrintable("missing: " + QString(key).replace('\x1f', ": ")));
        QCOMPARE(these, french);
    }

    // Arguments, markup and mnemonics survive translation, so that every %1 is
    // filled, rich text stays well formed and every button keeps its Alt key.
    void placeholdersKept_data() { languages_data(); }
    void placeholdersKept()
    {
        QFETCH(QString, language);
        for (const Message& m : m_catalogues[language])
            QVERIFY2(Kept(m.translation) == Kept(m.source), qPrintable(m.context + ": " + m.translation));
    }

    // The compiled catalogue, found from a regional locale as the program looks
    // for it ("orfe_" + the locale's name, falling back to the language): the
    // shortcuts still parse to the same keys, and the name that stands for the
    // default capture device is the same in the dialog and in the capture, which
    // reads it back.
    void compiled_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tuningFrequency");
        QTest::newRow("fr") << "fr_CA" << QString::fromUtf8("Fréquence d’accord");
        QTest::newRow("de") << "de_AT" << QStringLiteral("Kammerton");
        QTest::newRow("es") << "es_MX" << QString::fromUtf8("Diapasón");
    }
    void compiled()
    {
        QFETCH(QString, locale);
        QFETCH(QString, tuningFrequency);
        QTranslator translator;
        QVERIFY(translator.load("orfe_" + locale, ORFE_QM_DIR, QString(), QString()));
        QCOMPARE(translator.translate("InstrumentTunerForm", "Tuning Frequency"), tuningFrequency);
        for (const char* key : {"Space", "Ctrl+S", "K"})
            QCOMPARE(QKeySequence(translator.translate("InstrumentTunerForm", key)), QKeySequence(key));
        const QString device = translator.translate("ConfigForm", "default");
        QVERIFY(!device.isEmpty());
        QCOMPARE(translator.translate("QObject", "default"), device);
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
