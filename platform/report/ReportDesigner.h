#pragma once
// The layout designer ("Editar Relatório"): bands one under the other, each with
// its items; click to select, drag to move, drag the corner handle to resize, drag
// a band's lower edge to change its height; the panel on the right edits the
// selection's properties.  "Salvar" hands the layout's XML to the save handler.
#include "ReportModel.h"
#include <QDialog>
#include <QWidget>
#include <functional>

class DataPipeline;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QDoubleSpinBox;
class QSpinBox;
class QCheckBox;
class QFontComboBox;
class QGroupBox;

// The drawing surface of one section.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(QWidget *parent = nullptr);

    void setSection(Section *section, const Paper &paper);
    Section *section() const { return m_section; }

    int selectedBand() const { return m_band; }
    int selectedItem() const { return m_item; }  // -1: the band itself
    void select(int band, int item = -1);
    Item *currentItem() const;
    Band *currentBand() const;

    double scale() const { return m_scale; }  // pixels per millimetre
    void setScale(double pxPerMm);
    // Where things are on the canvas, in pixels (for tests and tools).
    QRectF bandRect(int band) const;
    QRectF itemRect(int band, int item) const;

    static constexpr int CaptionHeight = 16;
    static constexpr int HandleSize = 7;

signals:
    void selectionChanged();
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    double bandTop(int band) const; // pixels, top of the band's area (below its caption)
    void relayout();

    Section *m_section = nullptr;
    double m_bodyWidth = 190;
    double m_scale = 3.0;
    int m_band = -1;
    int m_item = -1;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QRectF m_startRect;
    double m_startHeight = 0;
    bool m_moved = false;
};

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(const Report &report, QWidget *parent = nullptr);

    const Report &report() const { return m_report; }
    // Receives the layout's XML on "Salvar"; returns whether it was kept.
    void setSaveHandler(std::function<bool(const QByteArray &xml)> handler) { m_save = std::move(handler); }
    // Field names offered in the field box.
    void setPipelines(const QList<DataPipeline *> &pipelines);

    DesignCanvas *canvas() const { return m_canvas; }
    bool save();
    bool isModified() const { return m_modified; }

    // Adds an item of the type to the selected band (or the first detail band).
    Item *addItem(ItemType type);
    void deleteSelection();
    Band &addBand(BandType type, const QString &group = QString());

private:
    void buildUi();
    void refreshSections();
    void loadProperties();
    void applyItemProperties();
    void applyBandProperties();
    void changed();
    Section *currentSection() const;

    Report m_report;
    std::function<bool(const QByteArray &)> m_save;
    QList<DataPipeline *> m_pipelines;
    bool m_loading = false;
    bool m_modified = false;
    QString m_loadedFontFamily;

    DesignCanvas *m_canvas = nullptr;
    QComboBox *m_sections = nullptr;
    QList<Section *> m_sectionList;

    QGroupBox *m_itemBox = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_pipeline = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_expression = nullptr;
    QComboBox *m_format = nullptr;
    QFontComboBox *m_font = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QComboBox *m_align = nullptr;
    QCheckBox *m_wordWrap = nullptr;
    QCheckBox *m_stretch = nullptr;
    QDoubleSpinBox *m_indent = nullptr;
    QDoubleSpinBox *m_x = nullptr;
    QDoubleSpinBox *m_y = nullptr;
    QDoubleSpinBox *m_w = nullptr;
    QDoubleSpinBox *m_h = nullptr;
    QCheckBox *m_visible = nullptr;
    QComboBox *m_function = nullptr;
    QLineEdit *m_resetGroup = nullptr;
    QComboBox *m_system = nullptr;

    QGroupBox *m_bandBox = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QCheckBox *m_bandVisible = nullptr;
    QSpinBox *m_maxPerPage = nullptr;
    QLineEdit *m_breakOn = nullptr;
    QCheckBox *m_newPage = nullptr;
    QCheckBox *m_reprint = nullptr;
};
