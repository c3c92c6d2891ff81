#pragma once
// Every message box, confirmation, input prompt and file dialog of the program
// goes through Dialogs.  By default they are real Qt dialogs with Portuguese
// buttons ("OK", "Cancelar", "Sim", "Não"); a DialogResponder installed with
// ScopedDialogResponder answers them instead (tests do this and then check the
// exact texts the user would have seen).
//
// Message texts are given as the program writes them: a "\r" in a text is a
// line break in the box.  The box shows it as a line break; responders receive
// the text exactly as given.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

enum class DialogKind {
    Information,   // message with the information icon
    Warning,       // message with the warning icon
    Error,         // message with the error icon
    Confirmation,  // message with the question icon (Yes/No, Yes/No/Cancel, or OK alone)
    Plain,         // message with no icon
    Input,         // one-line text prompt
    OpenFile,      // choose one existing file
    OpenFiles,     // choose one or more existing files
    SaveFile,      // choose a file name to write
    Directory,     // choose an existing folder
};

enum class DialogButton : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
};

// A set of buttons: DialogButton::Yes | DialogButton::No.
class DialogButtons {
public:
    constexpr DialogButtons() = default;
    constexpr DialogButtons(DialogButton b) : m_bits(static_cast<unsigned>(b)) {}
    constexpr bool has(DialogButton b) const { return b != DialogButton::None && (m_bits & static_cast<unsigned>(b)); }
    constexpr unsigned bits() const { return m_bits; }
    constexpr DialogButtons operator|(DialogButton b) const { return fromBits(m_bits | static_cast<unsigned>(b)); }
    constexpr bool operator==(const DialogButtons &) const = default;
    static constexpr DialogButtons fromBits(unsigned bits) { DialogButtons s; s.m_bits = bits; return s; }

private:
    unsigned m_bits = 0;
};
constexpr DialogButtons operator|(DialogButton a, DialogButton b) { return DialogButtons(a) | b; }

// Settings of a file dialog.  `filter` may be written either way:
// "Arquivo Texto (*.txt)|*.txt|Todos|*.*" (description|patterns pairs) or Qt's
// "Arquivo Texto (*.txt);;Todos (*)".  `defaultSuffix` is added to a typed
// name without one ("txt", ".txt" and "*.txt" all mean txt).
struct FileDialogOptions {
    QString title;
    QString filter;
    QString defaultSuffix;
    QString directory;   // folder to start in; empty: the current folder
    QString fileName;    // proposed file name
};

// What a dialog asks, as the responder receives it.
struct DialogRequest {
    DialogKind kind = DialogKind::Information;
    QString title;        // the caption shown (a default one when the caller gave none)
    QString text;         // message text exactly as given, or the input prompt
    DialogButtons buttons;                    // messages only
    DialogButton defaultButton = DialogButton::None;
    QString defaultValue;                     // input: the proposed text
    bool masked = false;                      // input: the typed text echoes as a password
    FileDialogOptions file;                   // file and folder dialogs

    bool isMessage() const { return kind <= DialogKind::Plain; }
};

// The user's answer.  Messages: the button pressed.  Input, file and folder
// dialogs: Ok with the text, file or folder chosen (files holds every file of
// an OpenFiles answer), or Cancel.
struct DialogAnswer {
    DialogButton button = DialogButton::Cancel;
    QString text;
    QStringList files;

    static DialogAnswer ok() { return {DialogButton::Ok, {}, {}}; }
    static DialogAnswer cancel() { return {DialogButton::Cancel, {}, {}}; }
    static DialogAnswer yes() { return {DialogButton::Yes, {}, {}}; }
    static DialogAnswer no() { return {DialogButton::No, {}, {}}; }
    static DialogAnswer of(DialogButton b) { return {b, {}, {}}; }
    static DialogAnswer withText(const QString &t) { return {DialogButton::Ok, t, {}}; }
    static DialogAnswer withFiles(const QStringList &f) { return {DialogButton::Ok, f.value(0), f}; }
};

class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual DialogAnswer respond(const DialogRequest &request) = 0;
};

class Dialogs {
public:
    static void information(const QString &text, const QString &title = {});
    static void warning(const QString &text, const QString &title = {});
    static void error(const QString &text, const QString &title = {});
    // Yes/No confirmation; true on Yes.
    static bool confirm(const QString &text, const QString &title = {},
                        DialogButton defaultButton = DialogButton::Yes);
    // Yes/No/Cancel confirmation; the button pressed (Cancel when the box is
    // closed or Esc is pressed).
    static DialogButton question(const QString &text, const QString &title = {},
                                 DialogButton defaultButton = DialogButton::Yes);
    // Any message box: the icon by kind (Information, Warning, Error,
    // Confirmation or Plain), the buttons offered, the button pressed.
    static DialogButton message(DialogKind kind, const QString &text, DialogButtons buttons,
                                const QString &title = {},
                                DialogButton defaultButton = DialogButton::None);

    // Input box with caption, prompt and proposed text.  OK gives the text
    // typed; Cancel gives the proposed text back and sets *ok false.
    static QString inputText(const QString &caption, const QString &prompt,
                             const QString &defaultValue = {}, bool *ok = nullptr);
    // Input box whose typed text echoes masked (a password or an
    // authorisation code); nothing is proposed.  OK gives the text typed;
    // Cancel gives an empty text and sets *ok false.
    static QString inputPassword(const QString &caption, const QString &prompt, bool *ok = nullptr);

    // File and folder dialogs: the path chosen, empty (or an empty list) when
    // cancelled.
    static QString openFileName(const FileDialogOptions &options);
    static QStringList openFileNames(const FileDialogOptions &options);
    static QString saveFileName(const FileDialogOptions &options);
    static QString existingDirectory(const QString &title, const QString &directory = {});

    // The responder in place (nullptr: real dialogs).  setResponder returns
    // the previous one; ScopedDialogResponder is the usual way to install one.
    static DialogResponder *responder();
    static DialogResponder *setResponder(DialogResponder *responder);

    // The caption a box of that kind shows when the caller gives none.
    static QString defaultTitle(DialogKind kind);
    // The text as the box shows it ("\r" and "\r\n" become line breaks).
    static QString displayText(const QString &text);
    // A filter in the "description|patterns|..." form turned into Qt's form
    // ("Arquivo Texto (*.txt)"); a Qt filter is returned unchanged.  "*.*"
    // becomes "*" (files without an extension are shown too).
    static QString toQtFilter(const QString &filter);

    // Shows any request (an empty title gets the kind's default) and returns
    // the answer; the functions above are built on it.
    static DialogAnswer ask(DialogRequest request);
};

// Installs a responder for the life of the object and puts the previous one
// back afterwards.
class ScopedDialogResponder {
public:
    explicit ScopedDialogResponder(DialogResponder &responder)
        : m_previous(Dialogs::setResponder(&responder)) {}
    ~ScopedDialogResponder() { Dialogs::setResponder(m_previous); }
    ScopedDialogResponder(const ScopedDialogResponder &) = delete;
    ScopedDialogResponder &operator=(const ScopedDialogResponder &) = delete;

private:
    DialogResponder *m_previous;
};

// A responder for tests: records every box in order and answers from a queue
// of scripted answers.
//
// When the queue is empty the default answer is given: by default a box
// with OK alone gets Ok and every other box its refusal (No or Cancel for
// messages, Cancel for prompts and file dialogs); setDefaultAnswer changes it.
// With failOnUnscripted(true) a box that finds the queue empty is reported to
// the failure handler, and so is a scripted answer whose button the box does
// not offer; a test sets the handler to fail itself.
class RecordingResponder : public DialogResponder {
public:
    using FailureHandler = std::function<void(const QString &problem)>;

    RecordingResponder() = default;
    explicit RecordingResponder(FailureHandler onFailure, bool failOnUnscripted = true)
        : m_onFailure(std::move(onFailure)), m_failOnUnscripted(failOnUnscripted) {}

    DialogAnswer respond(const DialogRequest &request) override;

    // Script the next answers, in order.
    RecordingResponder &answer(const DialogAnswer &a) { m_queue.push_back(a); return *this; }
    RecordingResponder &answerOk() { return answer(DialogAnswer::ok()); }
    RecordingResponder &answerCancel() { return answer(DialogAnswer::cancel()); }
    RecordingResponder &answerYes() { return answer(DialogAnswer::yes()); }
    RecordingResponder &answerNo() { return answer(DialogAnswer::no()); }
    RecordingResponder &answerButton(DialogButton b) { return answer(DialogAnswer::of(b)); }
    RecordingResponder &answerText(const QString &text) { return answer(DialogAnswer::withText(text)); }
    RecordingResponder &answerFile(const QString &path) { return answer(DialogAnswer::withFiles({path})); }
    RecordingResponder &answerFiles(const QStringList &paths) { return answer(DialogAnswer::withFiles(paths)); }
    qsizetype pendingAnswers() const { return static_cast<qsizetype>(m_queue.size()); }

    void setDefaultAnswer(const DialogAnswer &a) { m_default = a; m_hasDefault = true; }
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }
    void failOnUnscripted(bool on) { m_failOnUnscripted = on; }

    const std::vector<DialogRequest> &requests() const { return m_requests; }
    qsizetype count() const { return static_cast<qsizetype>(m_requests.size()); }
    const DialogRequest &last() const { return m_requests.back(); }
    // The texts of the boxes in order (prompts for input boxes, titles for
    // file dialogs).
    QStringList texts() const;
    void clear() { m_requests.clear(); m_queue.clear(); }

private:
    void fail(const QString &problem);

    std::vector<DialogRequest> m_requests;
    std::deque<DialogAnswer> m_queue;
    DialogAnswer m_default;
    bool m_hasDefault = false;
    FailureHandler m_onFailure;
    bool m_failOnUnscripted = false;
};

// Readable names for test messages: "Confirmation", "Sim|Não".
QString dialogKindName(DialogKind kind);
QString dialogButtonsText(DialogButtons buttons);
