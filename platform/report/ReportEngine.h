#pragma once
// Turns a layout and its pipelines into pages.
//
//   TablePipeline data(QStringLiteral("Pagamentos"), {...});
//   CallbackPipeline conf(QStringLiteral("Configuracao"), [&](const QString &f) { ... });
//   ReportEngine engine;
//   engine.addPipeline(&data);
//   engine.addPipeline(&conf);
//   GeneratedReport pages = engine.generate(layout);
//
// Generation runs on the caller's thread; the progress callback is the place to
// let window messages through (a Cancel button then calls cancel()).  The
// cancel flag and the cancel check are looked at before every band.
#include "ReportModel.h"
#include "ReportPages.h"
#include "DataPipeline.h"
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>

class ReportEngine {
public:
    ReportEngine() = default;

    // Pipelines are not owned; sections find theirs by name (case-blind).
    void addPipeline(DataPipeline *pipeline);
    void clearPipelines() { m_pipelines.clear(); }
    DataPipeline *pipeline(const QString &name) const;
    QList<DataPipeline *> pipelines() const { return m_pipelines; }

    // The date and time printed by system items (now, unless set).
    void setPrintDateTime(const QDateTime &dt) { m_fixedDateTime = dt; }

    void setProgressCallback(std::function<void(int page, int records)> cb) { m_progress = std::move(cb); }
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }
    void cancel() { m_cancel = true; }
    bool isRunning() const { return m_running; }

    // A layout deeper than its limits (Report::depthProblem) gives no pages,
    // and errors() says why.
    GeneratedReport generate(const Report &report);

    // Problems met by the last run (bad expressions, unknown pipelines).
    QStringList errors() const { return m_errors; }

    // A data item or section of a layout that names a pipeline or a field the
    // engine's pipelines do not have (pipeline empty: a plain field name that
    // no pipeline serves; field empty: a section's pipeline).
    struct MissingData {
        QString pipeline, field;
        bool operator==(const MissingData &) const = default;
    };
    // What a layout needs and the pipelines added do not have, found before
    // anything is generated, so a layout that cannot be printed is never
    // shown with blank cells.
    QList<MissingData> missingData(const Report &report) const;

    // Height in millimetres of one line of text in the font.
    static double lineHeight(const FontSpec &font);
    // Width in millimetres of a text in the font.
    static double textWidth(const FontSpec &font, const QString &text);
    // Lines of a wrapped text: each line with whether it is the last of its paragraph.
    struct TextLine { QString text; bool paragraphStart; bool paragraphEnd; };
    static QList<TextLine> wrapText(const QString &text, const FontSpec &font, double width, double firstLineIndent);

private:
    struct Run;
    QList<DataPipeline *> m_pipelines;
    QDateTime m_fixedDateTime;
    QDateTime m_printDateTime;
    std::function<void(int, int)> m_progress;
    std::function<bool()> m_cancelCheck;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    QStringList m_errors;
    friend struct Run;
};
