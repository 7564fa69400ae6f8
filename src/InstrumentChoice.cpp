/*
 * Keeps the toolbar list of tuning targets, the string buttons and the target policy in step with
 * one another. The list holds Chromatic at index 0, Piano at 1, and each instrument of
 * m_instruments from index 2 on, so current() maps an index back by subtracting 2. reload()
 * refills the list and ends in choose(), which rebuilds the string policy and the buttons and
 * shows or hides the piano bar; a user's pick also goes through choose() and then emits chosen().
 * showFound() and lock() only restyle the buttons makeButtons() made, and editTuning() writes a
 * new instrument file and reloads onto it.
 */
#include "InstrumentChoice.h"

#include "Music/Music.h"
#include "PianoMode.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The string found stands out in the status green; the string locked is
// framed, so that both show at once on one button.
const char* const STRING_STYLE = "QToolButton { border: 1px solid palette(mid); border-radius: 3px; "
                                 "padding: 2px 8px; background: palette(button); }"
                                 "QToolButton:checked { border: 3px solid palette(text); font-weight: bold; }"
                                 "QToolButton[found=\"true\"] { background: rgb(83, 165, 105); color: white; }";

// An id for a name: lower-case letters and digits, other runs turned into '-'.
std::string IdFor(const QString& name)
{
    // Each character outside a-z and 0-9, including any toLatin1() cannot map, ends a run; a dash
    // is added only after a kept character, so leading separators vanish and runs collapse.
    // Example: "  Guitar, my tuning!" gives "guitar-my-tuning-", then the trailing dash is
    // stripped.
    std::string id;
    for (const QChar c : name.toLower()) {
        const char l = c.toLatin1();
        if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9'))
            id += l;
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    // A name with no letter or digit ends up empty, which editTuning() refuses.
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    return id;
}

} // namespace

const char* const InstrumentChoice::PIANO_ID = "piano";
const char* const InstrumentChoice::PIANO_PROFILE = "default";

// The piano bar is made first, so its widgets sit in the row ahead of every string button that
// makeButtons() appends later.
InstrumentChoice::InstrumentChoice(QWidget* window, QToolBar* toolbar, QHBoxLayout* strings, QBoxLayout* panel)
    : QObject(window), m_window(window), m_row(strings)
{
    m_piano = new PianoMode(window, strings, panel);
    m_box = new QComboBox(toolbar);
    m_box->setObjectName(QStringLiteral("ui_cbInstrument"));
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_box->setToolTip(tr("The instrument to tune: its strings are the targets"));
    toolbar->addWidget(m_box);
    m_edit = toolbar->addAction(tr("Edit tuning…"));
    m_edit->setToolTip(tr("Change the notes of the strings and save them as a tuning of your own"));
    // activated fires only on a pick in the list, not on setCurrentIndex(), so chosen() reports
    // the user's choices and never reload()'s.
    connect(m_box, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        choose(index);
        emit chosen();
    });
    connect(m_edit, &QAction::triggered, this, &InstrumentChoice::editTuning);
}

// The list is refilled under a signal blocker, the piano profile is read again on each call, and
// choose() runs last so the policy and buttons match the new list.
bool InstrumentChoice::reload(const QString& id)
{
    std::vector<std::string> faults;
    m_instruments = Music::AllInstruments(faults);
    m_faults.clear();
    for (const std::string& fault : faults)
        m_faults << QString::fromStdString(fault);
    const QSignalBlocker quiet(m_box);
    m_box->clear();
    m_box->addItem(tr("Chromatic"));
    m_box->addItem(tr("Piano"), QLatin1String(PIANO_ID));
    // -1 marks an id not yet found; the loop below replaces it on a match, the last instrument
    // winning if two share the id. Example: "" gives 0 (Chromatic), "piano" gives 1, an unlisted
    // id stays -1, so Chromatic is chosen and false returned.
    int index = id.isEmpty() ? 0 : id == QLatin1String(PIANO_ID) ? 1 : -1;
    std::string error;
    // A piano profile that cannot be read joins the faults but does not stop the reload.
    if (!m_piano->load(PIANO_PROFILE, error)) m_faults << QString::fromStdString(error);
    for (const Music::Instrument& in : m_instruments) {
        // count() before addItem() is the index the item gets: 2 plus its place in m_instruments.
        if (QString::fromStdString(in.id) == id) index = m_box->count();
        m_box->addItem(QString::fromStdString(in.name), QString::fromStdString(in.id));
    }
    choose(std::max(index, 0));
    return index >= 0;
}

const Music::Instrument* InstrumentChoice::current() const
{
    const int index = m_box->currentIndex();
    // Indices 0, 1 and -1 (an empty list) give null; index 2 gives m_instruments[0].
    return index >= 2 && index < 2 + int(m_instruments.size()) ? &m_instruments[size_t(index - 2)] : nullptr;
}

bool InstrumentChoice::pianoChosen() const
{
    return m_box->currentIndex() == 1;
}

QString InstrumentChoice::currentId() const
{
    // Chromatic has no item data, so it yields an empty string, the id reload() takes for
    // Chromatic.
    return m_box->currentData().toString();
}

const Music::TargetPolicy* InstrumentChoice::policy() const
{
    if (pianoChosen()) return &m_piano->policy();
    return current() ? &m_policy : nullptr;
}

void InstrumentChoice::choose(int index)
{
    m_box->setCurrentIndex(index);
    const Music::Instrument* in = current();
    // Chromatic and Piano leave the policy with no strings, so makeButtons() makes no buttons for
    // them.
    m_policy.setStrings(in ? in->strings : std::vector<Music::InstrumentString>());
    m_edit->setEnabled(in != nullptr);
    // The old highlight belonged to buttons about to be deleted.
    m_found = 0;
    makeButtons();
    // Hiding the piano also unchecks its Measure button, through PianoMode::setShown().
    m_piano->setShown(pianoChosen());
}

void InstrumentChoice::makeButtons()
{
    // Deleting a button also takes it out of the row layout.
    for (QToolButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    // Thickest string first, on the left, as the instrument is seen from the player.
    const int n = int(m_policy.strings().size());
    // Counting down and inserting each button at the front puts string n leftmost in the row while
    // m_buttons[i] holds string i+1. With 6 strings the row reads 6 to 1 and m_buttons[0] is
    // string 1.
    for (int string = n; string >= 1; --string) {
        auto* button = new QToolButton(m_row->parentWidget());
        button->setObjectName(QStringLiteral("ui_btnString%1").arg(string));
        Music::Target target;
        m_policy.stringTarget(string, target);
        button->setText(QString::fromStdString(target.name));
        button->setCheckable(true);
        button->setStyleSheet(QLatin1String(STRING_STYLE));
        button->setToolTip(tr("Locks string %1 as the target, however far off it sounds; click again to unlock")
                               .arg(string));
        // Unchecking a checked button passes 0, which unlocks.
        connect(button, &QToolButton::clicked, this,
                [this, string](bool on) { lock(on ? string : 0); });
        m_row->addWidget(button);
        m_buttons.insert(m_buttons.begin(), button); // string 1 at index 0
    }
}

void InstrumentChoice::lock(int string)
{
    // The buttons are set from the policy's locked(), not from the click, so only the button whose
    // number equals locked() stays checked after another string is locked.
    m_policy.lock(string);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(int(i) + 1 == m_policy.locked());
}

void InstrumentChoice::showFound(int string)
{
    // Returns early when nothing changed, so an unchanged string costs no restyling; 0 or a number
    // beyond the buttons clears every highlight.
    if (string == m_found) return;
    m_found = string;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons[i];
        const bool found = int(i) + 1 == string;
        // Only buttons whose state changes are repolished: at most the old found one and the new.
        if (button->property("found").toBool() == found) continue;
        button->setProperty("found", found);
        // The style sheet reads the property only when the button is polished anew.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

// Works on a copy of the chosen instrument in a modal dialog; Save keeps the dialog open, with the
// reason in the fault label, until every note parses, the id is not empty, the text parses back
// and the file is written.
void InstrumentChoice::editTuning()
{
    const Music::Instrument* in = current();
    // Nothing to edit for Chromatic or Piano; the action is disabled for them as well.
    if (!in) return;
    QDialog dialog(m_window);
    dialog.setWindowTitle(tr("Edit tuning"));
    // Widgets and layouts made without a parent become the dialog's children through its
    // QVBoxLayout and go with it.
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(tr("%1, my tuning").arg(QString::fromStdString(in->name)));
    name->setObjectName(QStringLiteral("name"));
    form->addRow(tr("Name"), name);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Note")), 0, 1);
    grid->addWidget(new QLabel(tr("Offset")), 0, 2);
    // rows[i] holds the note field and offset box of string i+1, matching edited.strings[i].
    std::vector<std::pair<QLineEdit*, QDoubleSpinBox*>> rows;
    for (size_t i = 0; i < in->strings.size(); ++i) {
        const int row = int(i) + 1;
        grid->addWidget(new QLabel(tr("String %1").arg(row)), row, 0);
        auto* note = new QLineEdit(QString::fromStdString(Music::FileNoteName(in->strings[i].semitone)));
        note->setObjectName(QStringLiteral("note%1").arg(row));
        auto* cents = new QDoubleSpinBox;
        cents->setObjectName(QStringLiteral("cents%1").arg(row));
        cents->setRange(-Music::MAX_STRING_OFFSET_CENTS, Music::MAX_STRING_OFFSET_CENTS);
        cents->setDecimals(1);
        cents->setSuffix(tr(" cents"));
        cents->setValue(in->strings[i].cents);
        grid->addWidget(note, row, 1);
        grid->addWidget(cents, row, 2);
        rows.emplace_back(note, cents);
    }
    auto* fault = new QLabel;
    fault->setObjectName(QStringLiteral("fault"));
    fault->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addLayout(grid);
    layout->addWidget(fault);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The handler captures edited and the locals by reference, which holds because exec() blocks
    // until the dialog closes.
    Music::Instrument edited = *in;
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        edited.name = name->text().simplified().toStdString();
        edited.id = IdFor(name->text());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Offsets are stored before each note is checked, so a failing string leaves the
            // earlier strings already written into edited; the next Save sets them again.
            edited.strings[i].cents = rows[i].second->value();
            if (!Music::ParseNoteName(rows[i].first->text().trimmed().toStdString(), edited.strings[i].semitone)) {
                fault->setText(tr("String %1: \"%2\" is not a note (a letter A to G, an optional # or b, and the "
                                  "octave: E2, F#3, Bb2)")
                                   .arg(i + 1)
                                   .arg(rows[i].first->text()));
                return;
            }
        }
        // The range grows to take a string tuned down (or up) out of it, with
        // the room the presets leave: two semitones below, an octave above.
        for (const Music::InstrumentString& s : edited.strings) {
            // A string at semitone s leaves min_ht at most s-2 and max_ht at least s+12; the range
            // only grows.
            edited.min_ht = std::min(edited.min_ht, s.semitone - 2);
            edited.max_ht = std::max(edited.max_ht, s.semitone + 12);
        }
        // What is written must read back: the reader's message otherwise.
        const std::string text = Music::InstrumentFileText(edited);
        const std::string dir = Music::CustomInstrumentsDirectory();
        // The file is named by the id, so a name whose id matches an existing custom tuning's file
        // overwrites it.
        const QString path = QString::fromStdString(dir + "/" + edited.id + ".conf");
        Music::Instrument check;
        std::string error;
        if (edited.id.empty()) {
            fault->setText(tr("The name needs a letter or a digit"));
            return;
        }
        if (!Music::ParseInstrument(text, path.toStdString(), check, error)) {
            fault->setText(QString::fromStdString(error));
            return;
        }
        QFile file(path);
        // mkpath() succeeds when the folder already exists; a short write or a failed flush fails
        // like an open error.
        if (!QDir().mkpath(QString::fromStdString(dir)) ||
            !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(text.c_str(), qint64(text.size())) != qint64(text.size()) || !file.flush()) {
            fault->setText(tr("%1 cannot be written").arg(QDir::toNativeSeparators(path)));
            return;
        }
        dialog.accept();
    });
    // Only a successful Save goes on: the file is read back with the others and chosen by its id,
    // and chosen() tells listeners as a user's pick would.
    if (dialog.exec() != QDialog::Accepted) return;
    reload(QString::fromStdString(edited.id));
    emit chosen();
}
