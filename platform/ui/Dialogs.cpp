/*
 * Routes every message box, input prompt and file or folder dialog through Dialogs::ask, which
 * fills in a default title and then hands the request to the installed responder, to a stderr
 * fallback when no widget application exists, or to a real Qt dialog. The show helpers turn a
 * DialogRequest into a QMessageBox, QInputDialog or QFileDialog with Portuguese labels and map the
 * user's action back to a DialogAnswer. The typed wrappers build requests and unpack answers. The
 * responder pointer is one shared global, read on every ask. RecordingResponder uses the same
 * refusal rule as the real boxes.
 */
#include "ui/Dialogs.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>

namespace {

// Null means no responder is installed, so ask shows real dialogs; ScopedDialogResponder sets it
// and puts the previous value back.
DialogResponder *g_responder = nullptr;

// Links each DialogButton to its Qt standard button and its Portuguese caption; showMessage,
// refusal and dialogButtonsText all walk kButtons.
struct ButtonInfo {
    DialogButton button;
    QMessageBox::StandardButton standard;
    const char *text;  // UTF-8
};

// In the order the boxes show them.
const ButtonInfo kButtons[] = {
    {DialogButton::Yes, QMessageBox::Yes, "Sim"},
    {DialogButton::No, QMessageBox::No, "Não"},
    {DialogButton::Ok, QMessageBox::Ok, "OK"},
    {DialogButton::Cancel, QMessageBox::Cancel, "Cancelar"},
    {DialogButton::Abort, QMessageBox::Abort, "Abortar"},
    {DialogButton::Retry, QMessageBox::Retry, "Repetir"},
    {DialogButton::Ignore, QMessageBox::Ignore, "Ignorar"},
};

// What a box gives when it is closed without a button, or left unanswered.
DialogButton refusal(const DialogRequest &r)
{
    // Input, file and folder dialogs have no button set of their own to choose from, so closing
    // them always means Cancel.
    if (!r.isMessage())
        return DialogButton::Cancel;
    // Preference is Cancel, then No, then Ok, then the first offered button in kButtons order. For
    // example, Yes/No gives No and Yes/No/Cancel gives Cancel.
    if (r.buttons.has(DialogButton::Cancel))
        return DialogButton::Cancel;
    if (r.buttons.has(DialogButton::No))
        return DialogButton::No;
    if (r.buttons.has(DialogButton::Ok))
        return DialogButton::Ok;
    // This is reached only for sets without Cancel, No or Ok, e.g. Abort/Retry/Ignore, which gives
    // Abort.
    for (const ButtonInfo &b : kButtons) {
        if (r.buttons.has(b.button))
            return b.button;
    }
    // Reached only when the request offers no button at all.
    return DialogButton::None;
}

QWidget *dialogParent()
{
    // A modal dialog already open takes precedence, so a box raised from inside another dialog
    // stacks above it and not under the main window.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

bool haveWidgets()
{
    // QCoreApplication::instance() is a QApplication only in widget programs; a console or
    // GUI-less core application yields null here.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QString normalSuffix(const QString &suffix)
{
    QString s = suffix.trimmed();
    // The loop strips every leading '*' and '.', so " *.txt" becomes "txt" and "..csv" becomes
    // "csv". QFileDialog expects the suffix without a dot.
    while (s.startsWith(u'*') || s.startsWith(u'.'))
        s.remove(0, 1);
    return s;
}

DialogAnswer showMessage(const DialogRequest &r)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.kind) {
    case DialogKind::Information: icon = QMessageBox::Information; break;
    case DialogKind::Warning: icon = QMessageBox::Warning; break;
    case DialogKind::Error: icon = QMessageBox::Critical; break;
    case DialogKind::Confirmation: icon = QMessageBox::Question; break;
    default: break;
    }
    // The box starts with NoButton; buttons are added below only for those the request offers.
    QMessageBox box(icon, r.title, Dialogs::displayText(r.text), QMessageBox::NoButton, dialogParent());
    // Plain text keeps characters such as '<' in messages from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton *, DialogButton>> shown;
    for (const ButtonInfo &b : kButtons) {
        if (!r.buttons.has(b.button))
            continue;
        // addButton(StandardButton) keeps Qt's role for the button, so Esc and close still behave
        // as reject. Only the caption is replaced with the Portuguese one.
        QPushButton *pb = box.addButton(b.standard);
        pb->setText(QString::fromUtf8(b.text));
        shown.emplace_back(pb, b.button);
        if (b.button == r.defaultButton)
            box.setDefaultButton(pb);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // clickedButton() is null when the box is closed by Esc or the window's close button without a
    // matched role. That falls through to refusal.
    for (const auto &[widget, button] : shown) {
        if (widget == clicked)
            return DialogAnswer::of(button);
    }
    return DialogAnswer::of(refusal(r));
}

DialogAnswer showInput(const DialogRequest &r)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(r.title);
    dlg.setLabelText(Dialogs::displayText(r.text));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setTextValue(r.defaultValue);
    if (r.masked)
        dlg.setTextEchoMode(QLineEdit::Password);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    // Rejecting or closing the prompt gives a plain Cancel with an empty text; callers decide what
    // to return instead.
    if (dlg.exec() != QDialog::Accepted)
        return DialogAnswer::cancel();
    return DialogAnswer::withText(dlg.textValue());
}

DialogAnswer showFileDialog(const DialogRequest &r)
{
    const FileDialogOptions &o = r.file;
    // The filter is converted first, so callers may pass either the pipe-separated form or Qt's
    // ";;" form.
    QFileDialog dlg(dialogParent(), r.title, o.directory, Dialogs::toQtFilter(o.filter));
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Nome:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    switch (r.kind) {
    case DialogKind::OpenFile:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
        break;
    case DialogKind::OpenFiles:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFiles);
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
        break;
    case DialogKind::SaveFile:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
        break;
    default:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        // Directory mode with ShowDirsOnly hides files entirely. It is the fallback for any kind
        // not matched above, which in practice is Directory.
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Selecionar"));
        break;
    }
    // An empty or whitespace-only suffix is skipped, because setting it would leave the dialog's
    // default-suffix behaviour altered for nothing.
    const QString suffix = normalSuffix(o.defaultSuffix);
    if (!suffix.isEmpty())
        dlg.setDefaultSuffix(suffix);
    if (!o.fileName.isEmpty())
        dlg.selectFile(o.fileName);
    // Accepted with no selection is treated as a cancel, so withFiles is never called with an
    // empty list here.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return DialogAnswer::cancel();
    return DialogAnswer::withFiles(dlg.selectedFiles());
}

// Without a widget application (command-line tools) a box cannot be shown:
// messages go to the standard error and every box is refused.
DialogAnswer withoutWidgets(const DialogRequest &r)
{
    // Only messages are printed. Prompts and file dialogs have nothing to show and get a silent
    // Cancel from refusal.
    if (r.isMessage()) {
        // The title and the line-break-normalised text are joined as "Title: text" and encoded in
        // the local 8-bit codec for the terminal.
        const QByteArray line = (r.title + QStringLiteral(": ") + Dialogs::displayText(r.text)).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
    return DialogAnswer::of(refusal(r));
}

} // namespace

// ---------------------------------------------------------------- Dialogs

DialogResponder *Dialogs::responder()
{
    return g_responder;
}

// Returning the old pointer lets the caller restore it. Installing does not take ownership, so the
// responder must outlive its installation.
DialogResponder *Dialogs::setResponder(DialogResponder *responder)
{
    DialogResponder *previous = g_responder;
    g_responder = responder;
    return previous;
}

QString Dialogs::defaultTitle(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Information: return QStringLiteral("Informação");
    case DialogKind::Warning: return QStringLiteral("Aviso");
    case DialogKind::Error: return QStringLiteral("Erro");
    case DialogKind::Confirmation: return QStringLiteral("Confirmação");
    case DialogKind::OpenFile:
    case DialogKind::OpenFiles: return QStringLiteral("Abrir");
    case DialogKind::SaveFile: return QStringLiteral("Salvar como");
    case DialogKind::Directory: return QStringLiteral("Selecionar pasta");
    case DialogKind::Plain:
    case DialogKind::Input: break;
    }
    // Plain and Input have no kind-specific caption and fall back to the application's display
    // name. When that is unset, a fixed name is used.
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Orvanel") : name;
}

QString Dialogs::displayText(const QString &text)
{
    QString shown = text;
    // Runs of "\r\n" are replaced before lone '\r', so "a\r\nb" becomes one break ("a\nb") and not
    // two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString Dialogs::toQtFilter(const QString &filter)
{
    // A text with no '|' is taken as a single Qt filter, and one already holding ";;" is already
    // in Qt form. Both are returned untouched.
    if (!filter.contains(u'|') || filter.contains(QLatin1String(";;")))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    static const QRegularExpression trailingGroup(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString given = i + 1 < parts.size() ? parts[i + 1] : parts[i];
        QStringList patterns;
        for (const QString &p : given.split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            // "*.*" becomes "*" because Qt's "*.*" would hide files without an extension. An entry
            // with no patterns at all gets "*" below.
            patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString joined = patterns.join(u' ');

        // A description that already names its patterns in parentheses at the
        // end has them put in Qt's form; any other gets them added.
        const QRegularExpressionMatch m = trailingGroup.match(description);
        // Comparison ignores separators and spacing, so "(*.txt; *.csv)" in a description matches
        // given patterns "*.txt;*.csv".
        auto normal = [](const QString &s) {
            return s.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts).join(u' ');
        };
        if (m.hasMatch() && normal(m.captured(1)).compare(normal(given), Qt::CaseInsensitive) == 0)
            description = description.left(m.capturedStart(0)).trimmed();
        // An empty description leaves just the patterns as the entry, which Qt shows as the filter
        // label.
        if (description.isEmpty())
            entries << joined;
        else
            entries << description + QStringLiteral(" (") + joined + u')';
    }
    return entries.join(QLatin1String(";;"));
}

DialogAnswer Dialogs::ask(DialogRequest request)
{
    if (request.title.isEmpty())
        request.title = defaultTitle(request.kind);
    // The title is filled in before the responder sees the request, so tests check the same
    // caption the box would show.
    if (g_responder)
        return g_responder->respond(request);
    // The widget check comes after the responder, so tests answer boxes even when no QApplication
    // exists.
    if (!haveWidgets())
        return withoutWidgets(request);
    if (request.isMessage())
        return showMessage(request);
    if (request.kind == DialogKind::Input)
        return showInput(request);
    return showFileDialog(request);
}

DialogButton Dialogs::message(DialogKind kind, const QString &text, DialogButtons buttons,
                              const QString &title, DialogButton defaultButton)
{
    DialogRequest r;
    r.kind = kind;
    r.text = text;
    r.title = title;
    // An empty button set would show a box with no buttons, so it is replaced by Ok alone.
    r.buttons = buttons.bits() ? buttons : DialogButtons(DialogButton::Ok);
    r.defaultButton = defaultButton;
    return ask(r).button;
}

void Dialogs::information(const QString &text, const QString &title)
{
    message(DialogKind::Information, text, DialogButton::Ok, title);
}

void Dialogs::warning(const QString &text, const QString &title)
{
    message(DialogKind::Warning, text, DialogButton::Ok, title);
}

void Dialogs::error(const QString &text, const QString &title)
{
    message(DialogKind::Error, text, DialogButton::Ok, title);
}

bool Dialogs::confirm(const QString &text, const QString &title, DialogButton defaultButton)
{
    // Closing the box gives No (its refusal), so confirm returns true only for an explicit Yes.
    return message(DialogKind::Confirmation, text, DialogButton::Yes | DialogButton::No, title,
                   defaultButton) == DialogButton::Yes;
}

DialogButton Dialogs::question(const QString &text, const QString &title, DialogButton defaultButton)
{
    return message(DialogKind::Confirmation, text,
                   DialogButton::Yes | DialogButton::No | DialogButton::Cancel, title, defaultButton);
}

namespace {
// A one-line prompt with OK and Cancel: the typed text, or `defaultValue` when cancelled.
QString input(const QString &caption, const QString &prompt, const QString &defaultValue, bool masked, bool *ok)
{
    DialogRequest r;
    r.kind = DialogKind::Input;
    r.title = caption;
    r.text = prompt;
    r.defaultValue = defaultValue;
    r.masked = masked;
    // The button set only matters to responders: RecordingResponder checks scripted answers
    // against it; the real input dialog ignores it.
    r.buttons = DialogButton::Ok | DialogButton::Cancel;
    const DialogAnswer a = Dialogs::ask(r);
    const bool accepted = a.button == DialogButton::Ok;
    if (ok)
        *ok = accepted;
    // On Cancel the caller gets defaultValue back and not the answer's empty text. For
    // inputPassword that value is always empty.
    return accepted ? a.text : defaultValue;
}
} // namespace

QString Dialogs::inputText(const QString &caption, const QString &prompt, const QString &defaultValue, bool *ok)
{
    return input(caption, prompt, defaultValue, false, ok);
}

QString Dialogs::inputPassword(const QString &caption, const QString &prompt, bool *ok)
{
    return input(caption, prompt, QString(), true, ok);
}

static DialogAnswer askFile(DialogKind kind, const FileDialogOptions &options)
{
    DialogRequest r;
    r.kind = kind;
    r.title = options.title;
    r.file = options;
    r.buttons = DialogButton::Ok | DialogButton::Cancel;
    return Dialogs::ask(r);
}

QString Dialogs::openFileName(const FileDialogOptions &options)
{
    const DialogAnswer a = askFile(DialogKind::OpenFile, options);
    // A file answer normally carries the path in files; a responder answering with withText only
    // gives an empty files list, so the text is used instead.
    return a.button == DialogButton::Ok ? a.files.value(0, a.text) : QString();
}

QStringList Dialogs::openFileNames(const FileDialogOptions &options)
{
    const DialogAnswer a = askFile(DialogKind::OpenFiles, options);
    if (a.button != DialogButton::Ok)
        return {};
    // A text-only answer becomes a one-element list, and an empty text with no files gives an
    // empty list.
    return a.files.isEmpty() && !a.text.isEmpty() ? QStringList{a.text} : a.files;
}

QString Dialogs::saveFileName(const FileDialogOptions &options)
{
    const DialogAnswer a = askFile(DialogKind::SaveFile, options);
    return a.button == DialogButton::Ok ? a.files.value(0, a.text) : QString();
}

QString Dialogs::existingDirectory(const QString &title, const QString &directory)
{
    FileDialogOptions o;
    o.title = title;
    o.directory = directory;
    const DialogAnswer a = askFile(DialogKind::Directory, o);
    return a.button == DialogButton::Ok ? a.files.value(0, a.text) : QString();
}

// ---------------------------------------------------------------- RecordingResponder

DialogAnswer RecordingResponder::respond(const DialogRequest &request)
{
    m_requests.push_back(request);
    // Builds a label such as Confirmation "text" for failure messages. Prompts and messages are
    // named by their text, and file dialogs by their title.
    const QString shown = dialogKindName(request.kind) + QStringLiteral(" \"")
        + (request.isMessage() || request.kind == DialogKind::Input ? request.text : request.title)
        + u'"';

    if (!m_queue.empty()) {
        DialogAnswer a = m_queue.front();
        m_queue.pop_front();
        // A scripted answer whose button the box does not offer is reported but still returned, so
        // the test sees both the failure and the answer it scripted.
        if (!request.buttons.has(a.button)) {
            fail(QStringLiteral("%1 offers %2, but the scripted answer is %3")
                     .arg(shown, dialogButtonsText(request.buttons),
                          dialogButtonsText(DialogButtons(a.button))));
        }
        return a;
    }

    // Reporting an unscripted box does not stop the answer: it still falls through to the default
    // below.
    if (m_failOnUnscripted)
        fail(QStringLiteral("unexpected box: %1").arg(shown));
    // An explicit default answer overrides the built-in rule for every unscripted box, including
    // OK-only messages.
    if (m_hasDefault)
        return m_default;
    // A message with OK alone has refusal Ok anyway; this branch returns Ok the same way for such
    // boxes.
    if (request.isMessage() && request.buttons == DialogButtons(DialogButton::Ok))
        return DialogAnswer::ok();
    return DialogAnswer::of(refusal(request));
}

QStringList RecordingResponder::texts() const
{
    QStringList out;
    for (const DialogRequest &r : m_requests)
        out << (r.isMessage() || r.kind == DialogKind::Input ? r.text : r.title);
    return out;
}

void RecordingResponder::fail(const QString &problem)
{
    // Without a handler, problems only become Qt warnings and the test keeps running.
    if (m_onFailure)
        m_onFailure(problem);
    else
        qWarning("Dialogs: %s", qUtf8Printable(problem));
}

QString dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Information: return QStringLiteral("Information");
    case DialogKind::Warning: return QStringLiteral("Warning");
    case DialogKind::Error: return QStringLiteral("Error");
    case DialogKind::Confirmation: return QStringLiteral("Confirmation");
    case DialogKind::Plain: return QStringLiteral("Plain");
    case DialogKind::Input: return QStringLiteral("Input");
    case DialogKind::OpenFile: return QStringLiteral("OpenFile");
    case DialogKind::OpenFiles: return QStringLiteral("OpenFiles");
    case DialogKind::SaveFile: return QStringLiteral("SaveFile");
    case DialogKind::Directory: return QStringLiteral("Directory");
    }
    // Reached only for a value outside the enumerators, e.g. one cast from an integer.
    return QString();
}

QString dialogButtonsText(DialogButtons buttons)
{
    QStringList names;
    for (const ButtonInfo &b : kButtons) {
        if (buttons.has(b.button))
            names << QString::fromUtf8(b.text);
    }
    // Names follow kButtons order whatever order the caller combined them in, e.g. No|Yes prints
    // "Sim|Não".
    return names.isEmpty() ? QStringLiteral("(none)") : names.join(u'|');
}

namespace {
// A post refused for a value its column may not hold, with no box or cell
// showing the column (a rule's own write), is told as an error message.
[[maybe_unused]] const bool limitRefusalsTold = [] {
    // Runs once during static initialisation of this file, so DataSet reports refusals through
    // Dialogs::error, and therefore through any installed responder, from program start.
    DataSet::setRefusalReporter([](const QString &text) { Dialogs::error(text); });
    return true;
}();
}
