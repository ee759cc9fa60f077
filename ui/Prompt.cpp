/*
 * Shows message boxes and file dialogs through one replaceable TPrompt. Callers reach it by
 * Prompt(), which gives RealPrompt unless SetPrompt has put another in its place. The file dialogs
 * take filters as description|pattern pairs, turn them into Qt's form and start in the folder last
 * used for that kind of file, which is stored in TSettings whenever a name is chosen.
 * ShowErrorReport turns an exception into text for the current interface language and shows it by
 * the same route.
 */
#include "ui/Prompt.h"

#include "record/Errors.h"
#include "ui/InterfaceLanguage.h"
#include "ui/Settings.h"
#include "ui/WidgetText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <string_view>

namespace {

// The prompt that opens real Qt dialogs. Its calls block in a nested event loop until the user
// answers, and it has no fields: the remembered folders live in TSettings.
class TWidgetPrompt final : public TPrompt {
public:
    int MessageBox(QWidget* parent, const QString& text, const QString& caption, TPromptIcon icon,
                   TPromptButtons buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        box.setIcon(ToolkitIcon(icon));
        // The buttons in the interface's language, whatever the toolkit's own translation says.
        const bool hasCancel = buttons == TPromptButtons::OkCancel || buttons == TPromptButtons::YesNoCancel;
        if (buttons == TPromptButtons::YesNo || buttons == TPromptButtons::YesNoCancel) {
            // A button added by text and role has no standard button value for exec to return, so
            // each carries its own answer in a property, read back once the box has closed.
            box.addButton(QCoreApplication::translate("TPrompt", "是(&Y)"), QMessageBox::YesRole)
                ->setProperty("answer", IdYes);
            QPushButton* no = box.addButton(QCoreApplication::translate("TPrompt", "否(&N)"), QMessageBox::NoRole);
            no->setProperty("answer", IdNo);
            if (!hasCancel)
                box.setEscapeButton(no);
        } else {
            QPushButton* ok = box.addButton(QCoreApplication::translate("TPrompt", "确定"), QMessageBox::AcceptRole);
            ok->setProperty("answer", IdOk);
            if (!hasCancel)
                box.setEscapeButton(ok);
        }
        if (hasCancel) {
            QPushButton* cancel =
                box.addButton(QCoreApplication::translate("TPrompt", "取消"), QMessageBox::RejectRole);
            cancel->setProperty("answer", IdCancel);
            // Escape and the closing of the box act as this button. Where there is no cancel, the
            // branches above give that part to "否" or to the lone "确定".
            box.setEscapeButton(cancel);
        }
        box.exec();
        QAbstractButton* pressed = box.clickedButton();
        if (pressed == nullptr)
            return hasCancel ? IdCancel : IdOk;
        return pressed->property("answer").toInt();
    }

    QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        return Kept(filter, QFileDialog::getOpenFileName(parent, title, StartFolder(filter), ToolkitFileFilter(filter),
                                                         nullptr, QFileDialog::HideNameFilterDetails));
    }

    QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& filter) override
    {
        const QStringList names = QFileDialog::getOpenFileNames(
            parent, title, StartFolder(filter), ToolkitFileFilter(filter), nullptr, QFileDialog::HideNameFilterDetails);
        // A cancelled dialog gives an empty list, on which front() must not be called. The first
        // name stands for the folder of the whole selection.
        if (!names.isEmpty())
            Kept(filter, names.front());
        return names;
    }

    QString SaveFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        return Kept(filter, QFileDialog::getSaveFileName(parent, title, StartFolder(filter), ToolkitFileFilter(filter),
                                                         nullptr, QFileDialog::HideNameFilterDetails));
    }

    QString SaveFileNameFiltered(QWidget* parent, const QString& title, const QString& filter,
                                 int& chosenFilter) override
    {
        // Qt reports the chosen filter as the entry's full text, so the entries are kept as a list
        // in which that text can be looked up.
        const QStringList entries = ToolkitFileFilter(filter).split(QStringLiteral(";;"));
        QString selected;
        const QString name = QFileDialog::getSaveFileName(parent, title, StartFolder(filter), entries.join(";;"),
                                                          &selected, QFileDialog::HideNameFilterDetails);
        // Counts description and pattern pairs from 0: with "A|*.a|B|*.b", choosing B gives 1. A
        // cancelled dialog leaves selected empty, and the -1 for a text not found becomes 0.
        chosenFilter = std::max<int>(0, static_cast<int>(entries.indexOf(selected)));
        return Kept(filter, name);
    }

    QString SaveFileNameUnconfirmed(QWidget* parent, const QString& title, const QString& filter) override
    {
        // Qt does not ask before an existing file is chosen here, so that question is left to the
        // caller.
        return Kept(filter, QFileDialog::getSaveFileName(
                                parent, title, StartFolder(filter), ToolkitFileFilter(filter), nullptr,
                                QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite));
    }

    int ShowModal(QDialog& dialog) override { return dialog.exec(); }

private:
    // Each kind of file (game records, libraries, pictures) has its own last folder, which the
    // next dialog for that kind starts in.
    static QString StartFolder(const QString& filter) { return TSettings().Text(DialogFolderKey(filter)); }
    // Hands name back unchanged so that it can wrap a dialog call. Choosing "/games/a.sgf" stores
    // "/games"; the empty name of a cancelled dialog leaves the stored folder as it was.
    static QString Kept(const QString& filter, const QString& name)
    {
        if (!name.isEmpty())
            TSettings().SetText(DialogFolderKey(filter), QFileInfo(name).absolutePath());
        return name;
    }

    static QMessageBox::Icon ToolkitIcon(TPromptIcon icon)
    {
        switch (icon) {
        case TPromptIcon::Information:
            return QMessageBox::Information;
        case TPromptIcon::Warning:
            return QMessageBox::Warning;
        case TPromptIcon::Error:
            return QMessageBox::Critical;
        case TPromptIcon::Question:
            return QMessageBox::Question;
        case TPromptIcon::None:
            break;
        }
        return QMessageBox::NoIcon;
    }
};

TWidgetPrompt RealPrompt;
// Never null, since SetPrompt turns null into RealPrompt. The object is not owned here, so a
// replacement must live until it is itself replaced.
TPrompt* CurrentPrompt = &RealPrompt;

// Messages are UTF-8 (file names and the program's own texts); a message that carries record or
// table bytes may be GBK, which is shown as such rather than as replacement characters.
QString MessageText(std::string_view message)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Must be a QString, not auto: the decoder's call returns a lazy object, and the bytes are
    // decoded, and errors noted, only on conversion. hasError below relies on that having
    // happened.
    QString text = utf8(QByteArrayView(message.data(), static_cast<qsizetype>(message.size())));
    if (!utf8.hasError())
        return text;
    return Shown(message);
}

// The record and table code below the windows is plain C++ without the toolkit. A refused record
// carries its own English, which the English window shows; the table code's texts in Chinese are
// source texts of the translation, marked here.
[[maybe_unused]] const char* const LowerLayerTexts[] = {
    QT_TRANSLATE_NOOP("TErrorReport", "打开: 数据库文件未发现"),
};

// An English window takes a refused record's own English without any lookup. All other errors go
// through the translator, with their message as the key.
QString ReportText(const std::exception& error)
{
    if (InterfaceLanguage() == TInterfaceLanguage::English)
        if (const auto* refused = dynamic_cast<const ERecordRefused*>(&error))
            return MessageText(refused->English());
    // The key must equal the source text as UTF-8 bytes, hence the way through MessageText and
    // back. A message without a translation, such as one with a file name in it, comes back
    // unchanged.
    return QCoreApplication::translate("TErrorReport", MessageText(error.what()).toUtf8().constData());
}

}  // namespace

TPrompt& Prompt()
{
    return *CurrentPrompt;
}

// Returns the prompt used until now, so that a caller can put it back with a second call.
TPrompt* SetPrompt(TPrompt* prompt)
{
    TPrompt* previous = CurrentPrompt;
    CurrentPrompt = prompt != nullptr ? prompt : &RealPrompt;
    return previous;
}

// The order decides for mixed filters: one with both "*.dbf" and "*.png" counts as a library. A
// filter that matches neither test, an empty one included, shares the game records' folder.
const char* DialogFolderKey(const QString& filter)
{
    if (filter.contains(QLatin1String("*.dbf"), Qt::CaseInsensitive))
        return TSettings::LibraryFolder;
    if (filter.contains(QLatin1String("*.bmp"), Qt::CaseInsensitive)
        || filter.contains(QLatin1String("*.png"), Qt::CaseInsensitive))
        return TSettings::PictureFolder;
    return TSettings::RecordFolder;
}

// Turns "A|*.a;*.b|B|*.*" into "A (*.a *.b);;B (*)".
QString ToolkitFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps by pairs; the bound drops a last description that has no patterns after it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // Qt matches "*.*" literally, so names without a dot would be hidden; "*" takes every
            // name.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // The toolkit reads the patterns from the last parentheses; the description keeps its own.
        entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

void ShowErrorReport(const std::exception& error)
{
    // Goes through Prompt(), so a prompt set by SetPrompt receives error reports too. With no
    // parent, the box is tied to no particular window.
    Prompt().MessageBox(nullptr, ReportText(error), QCoreApplication::applicationName(), TPromptIcon::Error,
                        TPromptButtons::Ok);
}
