/*
 * Edits a Report's layout in a dialog. DesignCanvas draws one Section's bands stacked top to
 * bottom at m_scale pixels per millimetre, and lets the mouse and arrow keys select, move and
 * resize items and change band heights. ReportDesigner builds the toolbar, the section combo and a
 * property panel around the canvas. The canvas reports through selectionChanged and layoutChanged;
 * the designer answers by reloading the panel with loadProperties, and panel edits are written
 * back by applyItemProperties or applyBandProperties unless m_loading is set. Items and bands are
 * edited in place inside m_report, and m_modified stays set until save() hands the XML to m_save
 * and it succeeds.
 */
#include "ReportDesigner.h"
#include "ui/Dialogs.h"
#include "ui/ScreenFit.h"
#include "ReportRenderer.h"
#include "DataPipeline.h"
#include "Barcode.h"
#include <QPainter>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QFormLayout>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QCheckBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QInputDialog>
#include <QSplitter>
#include <QShortcut>
#include <cmath>

namespace {

// Captions for the system-value combo and for placeholders. buildUi fills the combo in the order
// it lists, and the row is read back with a plain int cast, so that order has to follow
// SystemValue's numbering.
QString systemCaption(SystemValue v)
{
    switch (v) {
    case SystemValue::PrintDate: return QStringLiteral("Data de impressão");
    case SystemValue::PrintTime: return QStringLiteral("Hora de impressão");
    case SystemValue::PrintDateTime: return QStringLiteral("Data e hora de impressão");
    case SystemValue::PageNumber: return QStringLiteral("Página");
    case SystemValue::PageCount: return QStringLiteral("Total de páginas");
    case SystemValue::PageNofM: return QStringLiteral("Página n de m");
    }
    return QString();
}

// Captions for the aggregate combo and for placeholders; the combo row is cast straight to
// AggregateFunction, so buildUi's order has to follow the enum's numbering.
QString functionCaption(AggregateFunction f)
{
    switch (f) {
    case AggregateFunction::Sum: return QStringLiteral("Soma");
    case AggregateFunction::Count: return QStringLiteral("Contagem");
    case AggregateFunction::Min: return QStringLiteral("Mínimo");
    case AggregateFunction::Max: return QStringLiteral("Máximo");
    case AggregateFunction::Average: return QStringLiteral("Média");
    case AggregateFunction::Last: return QStringLiteral("Último");
    }
    return QString();
}

// Placeholder shown in place of an item's data. Pipeline "Cobranca" with field "Valor" shows
// "[Cobranca.Valor]", an empty pipeline shows "[Valor]", and a Sum with no expression over field
// "Valor" shows "Soma(Valor)".
QString designText(const Item &it)
{
    switch (it.type) {
    case ItemType::Label: return it.text;
    // Line breaks become spaces so the memo reads as one run of text in its box.
    case ItemType::Memo: return QString(it.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    case ItemType::Field: return QStringLiteral("[%1%2]").arg(it.pipeline.isEmpty() ? QString() : it.pipeline + QLatin1Char('.'), it.field);
    case ItemType::Expression: return QLatin1Char('=') + it.expression;
    case ItemType::Aggregate:
        return QStringLiteral("%1(%2)").arg(functionCaption(it.function), it.expression.isEmpty() ? it.field : it.expression);
    case ItemType::System: return QLatin1Char('<') + systemCaption(it.systemValue) + QLatin1Char('>');
    case ItemType::Image: return QStringLiteral("Imagem");
    case ItemType::SubReport:
        // Only the first section in sub is named; an empty sub shows the caption alone.
        return QStringLiteral("Sub-relatório: %1").arg(it.sub.empty() ? QString() : it.sub.front().pipeline);
    default: return QString();
    }
}

// Rounds to a tenth of a millimetre: 12.34 becomes 123.4, rounds to 123, and gives 12.3. Every
// drag and nudge passes through it.
double snap(double v) { return std::round(v * 10) / 10; }

} // namespace

// ---- canvas ------------------------------------------------------------------

DesignCanvas::DesignCanvas(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets a click give the canvas the keys for arrow nudges. With mouse tracking
    // off, move events arrive only while a button is held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(236, 236, 236));
    setPalette(pal);
}

// The drawable width is the paper width less both margins. The first band is selected if there is
// one, and any item selection is dropped.
void DesignCanvas::setSection(Section *section, const Paper &paper)
{
    m_section = section;
    m_bodyWidth = paper.width - paper.marginLeft - paper.marginRight;
    m_band = section && !section->bands.empty() ? 0 : -1;
    m_item = -1;
    relayout();
    emit selectionChanged();
}

void DesignCanvas::setScale(double pxPerMm)
{
    // Scale is held between 1 and 20 pixels per millimetre. Calling this with the current scale is
    // also how other code forces a relayout after heights change.
    m_scale = qBound(1.0, pxPerMm, 20.0);
    relayout();
}

void DesignCanvas::relayout()
{
    // Each band takes a caption strip of CaptionHeight pixels plus its height in millimetres times
    // the scale; 40 spare pixels go below, and the width is the body width plus 2.
    double h = 0;
    if (m_section)
        for (const Band &b : m_section->bands) h += CaptionHeight + b.height * m_scale;
    setMinimumSize(int(m_bodyWidth * m_scale) + 2, int(h) + 40);
    resize(minimumSize());
    update();
}

// Expects a section and a band index in range, since nothing is checked here. With bands of 10 and
// 5 mm at scale 4, band 1's area starts at 2*CaptionHeight + 40 pixels: both captions plus band
// 0's 40 pixels.
double DesignCanvas::bandTop(int band) const
{
    double y = 0;
    for (int i = 0; i < band; ++i) y += CaptionHeight + m_section->bands[size_t(i)].height * m_scale;
    return y + CaptionHeight;
}

QRectF DesignCanvas::bandRect(int band) const
{
    // A null rect stands for "no such band" to callers.
    if (!m_section || band < 0 || band >= int(m_section->bands.size())) return QRectF();
    return QRectF(0, bandTop(band), m_bodyWidth * m_scale, m_section->bands[size_t(band)].height * m_scale);
}

// Item rects are in millimetres relative to their band; x and size are scaled, and y is scaled and
// shifted down to the band's top.
QRectF DesignCanvas::itemRect(int band, int item) const
{
    const QRectF b = bandRect(band);
    if (b.isNull() && !m_section) return QRectF();
    const Band &bd = m_section->bands[size_t(band)];
    if (item < 0 || item >= int(bd.items.size())) return QRectF();
    const QRectF r = bd.items[size_t(item)].rect;
    return QRectF(r.x() * m_scale, b.top() + r.y() * m_scale, r.width() * m_scale, r.height() * m_scale);
}

void DesignCanvas::select(int band, int item)
{
    // Indices are not checked here; currentBand and currentItem turn out-of-range values into
    // nullptr. An item of -1 means the band itself is selected.
    m_band = band;
    m_item = item;
    update();
    emit selectionChanged();
}

// The pointer is into the section's band list and stays valid only until bands are added or
// erased.
Band *DesignCanvas::currentBand() const
{
    if (!m_section || m_band < 0 || m_band >= int(m_section->bands.size())) return nullptr;
    return &m_section->bands[size_t(m_band)];
}

Item *DesignCanvas::currentItem() const
{
    Band *b = currentBand();
    if (!b || m_item < 0 || m_item >= int(b->items.size())) return nullptr;
    return &b->items[size_t(m_item)];
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_section) return;
    const double s = m_scale;
    for (int bi = 0; bi < int(m_section->bands.size()); ++bi) {
        const Band &band = m_section->bands[size_t(bi)];
        const QRectF area = bandRect(bi);
        const QRectF caption(0, area.top() - CaptionHeight, area.width(), CaptionHeight);
        // The caption turns blue only when the band is selected without an item, so band and item
        // selection look different.
        p.fillRect(caption, bi == m_band && m_item < 0 ? QColor(120, 150, 200) : QColor(190, 190, 190));
        p.setPen(Qt::black);
        QString title = bandTypeCaption(band.type);
        if (!band.group.isEmpty()) title += QStringLiteral(": ") + band.group;
        if (!band.visible) title += QStringLiteral(" (oculta)");
        QFont cf = font();
        cf.setPointSize(8);
        p.setFont(cf);
        p.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.fillRect(area, Qt::white);

        // The band's items become Primitives of a Page and go through ReportRenderer::paintPage at
        // the band's top-left corner. Text items show designText placeholders instead of data.
        Page page;
        for (const Item &it : band.items) {
            Primitive prim;
            prim.rect = it.rect;
            prim.font = it.font;
            // Justified text is drawn left-aligned in the design view.
            prim.align = it.align == Align::Justify ? Align::Left : it.align;
            prim.penWidth = it.penWidth;
            prim.penColor = it.penColor;
            prim.fillColor = it.fillColor;
            switch (it.type) {
            case ItemType::Line:
                prim.kind = Primitive::Line;
                // A line keeps only the top edge of its rect when horizontal, or the left edge
                // when vertical, so the other dimension is ignored.
                prim.rect = it.direction == LineDirection::Horizontal ? QRectF(it.rect.topLeft(), QPointF(it.rect.right(), it.rect.top()))
                                                                       : QRectF(it.rect.topLeft(), QPointF(it.rect.left(), it.rect.bottom()));
                break;
            case ItemType::Shape:
                prim.kind = it.shape == ShapeKind::Ellipse ? Primitive::Ellipse : it.shape == ShapeKind::RoundRect ? Primitive::RoundRect : Primitive::Rect;
                break;
            case ItemType::Barcode:
                prim.kind = Primitive::Fill;
                prim.fillColor = QColor(60, 60, 60);
                // The preview draws the bars of a fixed sample digit string with the item's module
                // width and ratio, not its data. A bar that would pass the rect's right edge ends
                // the loop. Each bar is pushed here, so continue skips the push below.
                for (const auto &bar : Interleaved2of5::bars(QStringLiteral("0123456789"), it.moduleWidth, it.ratio)) {
                    if (bar.first + bar.second > it.rect.width()) break;
                    prim.rect = QRectF(it.rect.x() + bar.first, it.rect.y(), bar.second, it.rect.height());
                    page.items.push_back(prim);
                }
                continue;
            default:
                prim.kind = Primitive::Text;
                prim.text = designText(it);
                // Hidden items still show, in grey, so they can be found and edited.
                if (!it.visible) prim.font.color = Qt::gray;
                break;
            }
            page.items.push_back(prim);
        }
        p.save();
        // Clipping keeps items that reach past the band from drawing over the next caption.
        p.setClipRect(area);
        ReportRenderer::paintPage(p, page, s, area.topLeft());
        // Outlines so that empty items can be found.
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        for (int ii = 0; ii < int(band.items.size()); ++ii) p.drawRect(itemRect(bi, ii));
        p.restore();
        if (bi == m_band && m_item >= 0) {
            const QRectF r = itemRect(bi, m_item);
            p.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
            p.drawRect(r);
            // The resize handle is a HandleSize square centred on the selected item's bottom-right
            // corner.
            p.fillRect(QRectF(r.right() - HandleSize / 2.0, r.bottom() - HandleSize / 2.0, HandleSize, HandleSize), QColor(0, 90, 200));
        }
        p.setPen(QColor(150, 150, 150));
        p.drawLine(area.bottomLeft(), area.bottomRight());
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *e)
{
    setFocus();
    if (!m_section || e->button() != Qt::LeftButton) return;
    const QPointF pos = e->position();
    m_drag = Drag::None;
    m_moved = false;
    m_pressPos = pos;
    // The handle of the selected item comes first.
    if (Item *it = currentItem()) {
        const QRectF r = itemRect(m_band, m_item);
        const QRectF handle(r.right() - HandleSize, r.bottom() - HandleSize, 2 * HandleSize, 2 * HandleSize);
        if (handle.contains(pos)) {
            m_drag = Drag::Resize;
            m_startRect = it->rect;
            return;
        }
    }
    for (int bi = 0; bi < int(m_section->bands.size()); ++bi) {
        const QRectF area = bandRect(bi);
        // A band is hit from the top of its caption to 3 pixels below its bottom. The first match
        // wins, so the 3-pixel strip over the next caption belongs to the upper band.
        if (pos.y() < area.top() - CaptionHeight || pos.y() > area.bottom() + 3) continue;
        const Band &band = m_section->bands[size_t(bi)];
        // Items are searched last to first, the reverse of painting, so the one drawn on top is
        // picked. Rects grow 2 pixels per side so zero-height lines can be clicked, and a click on
        // the caption never hits an item.
        for (int ii = int(band.items.size()) - 1; ii >= 0; --ii) {
            const QRectF r = itemRect(bi, ii).adjusted(-2, -2, 2, 2);
            if (r.contains(pos) && pos.y() >= area.top()) {
                select(bi, ii);
                m_drag = Drag::Move;
                m_startRect = band.items[size_t(ii)].rect;
                return;
            }
        }
        // A click in the band but on no item selects the band. If it lands within 3 pixels of the
        // bottom edge, it also starts a height drag.
        select(bi, -1);
        if (std::fabs(pos.y() - area.bottom()) <= 3) {
            m_drag = Drag::BandHeight;
            m_startHeight = band.height;
        }
        return;
    }
    // A click outside every band clears the selection.
    select(-1, -1);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e)
{
    if (m_drag == Drag::None || !(e->buttons() & Qt::LeftButton)) return;
    // The pointer offset since the press, converted to millimetres.
    const QPointF d = (e->position() - m_pressPos) / m_scale;
    // Until the pointer has gone 2 pixels in some direction, nothing changes, so a plain click
    // never nudges an item.
    if (!m_moved && std::fabs(e->position().x() - m_pressPos.x()) < 2 && std::fabs(e->position().y() - m_pressPos.y()) < 2) return;
    m_moved = true;
    if (m_drag == Drag::BandHeight) {
        // All later bands shift with this height, hence a full relayout and not just a repaint;
        // the height never goes below zero.
        if (Band *b = currentBand()) b->height = std::max(0.0, snap(m_startHeight + d.y()));
        relayout();
        return;
    }
    Item *it = currentItem();
    if (!it) return;
    if (m_drag == Drag::Move) {
        // The position is computed from the rect at press time plus the whole offset, not step by
        // step, so rounding never builds up. At scale 4, a 10-pixel drag right from x 20 mm gives
        // 20 + 2.5 = 22.5 mm.
        it->rect.moveTo(std::max(0.0, snap(m_startRect.x() + d.x())), std::max(0.0, snap(m_startRect.y() + d.y())));
    } else {
        it->rect.setWidth(std::max(0.0, snap(m_startRect.width() + d.x())));
        it->rect.setHeight(std::max(0.0, snap(m_startRect.height() + d.y())));
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) return;
    // Only a drag that actually moved reports a layout change, so selecting by click leaves the
    // layout unmodified.
    const bool changed = m_drag != Drag::None && m_moved;
    m_drag = Drag::None;
    if (changed) emit layoutChanged();
}

void DesignCanvas::keyPressEvent(QKeyEvent *e)
{
    Item *it = currentItem();
    // Arrows nudge by 0.5 mm, or 5 mm with Shift, snapped and kept at zero or more.
    const double step = (e->modifiers() & Qt::ShiftModifier) ? 5 : 0.5;
    QPointF d;
    switch (e->key()) {
    case Qt::Key_Left: d = QPointF(-step, 0); break;
    case Qt::Key_Right: d = QPointF(step, 0); break;
    case Qt::Key_Up: d = QPointF(0, -step); break;
    case Qt::Key_Down: d = QPointF(0, step); break;
    // Other keys go to QWidget's handling.
    default: QWidget::keyPressEvent(e); return;
    }
    // Arrow keys with no item selected are consumed and do nothing.
    if (!it) return;
    it->rect.moveTo(std::max(0.0, snap(it->rect.x() + d.x())), std::max(0.0, snap(it->rect.y() + d.y())));
    update();
    // Each press reports a change, which the designer turns into changed() and a panel reload.
    emit layoutChanged();
}

// ---- designer ----------------------------------------------------------------

ReportDesigner::ReportDesigner(const Report &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Editar Relatório"));
    // buildUi must come first: refreshSections uses the combo and the canvas, and it puts the main
    // section on the canvas because none is shown yet.
    buildUi();
    refreshSections();
    fitToScreen(this, QSize(1100, 700));
}

void ReportDesigner::setPipelines(const QList<DataPipeline *> &pipelines)
{
    m_pipelines = pipelines;
    // Reloading refills the field combo from the new pipelines.
    loadProperties();
}

Section *ReportDesigner::currentSection() const { return m_canvas->section(); }

void ReportDesigner::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);
    bar->addAction(QStringLiteral("Salvar"), this, [this] { save(); });
    bar->addSeparator();
    const QList<QPair<QString, ItemType>> kinds = {
        {QStringLiteral("Rótulo"), ItemType::Label}, {QStringLiteral("Memo"), ItemType::Memo},
        {QStringLiteral("Campo"), ItemType::Field}, {QStringLiteral("Expressão"), ItemType::Expression},
        {QStringLiteral("Cálculo"), ItemType::Aggregate}, {QStringLiteral("Sistema"), ItemType::System},
        {QStringLiteral("Linha"), ItemType::Line}, {QStringLiteral("Retângulo"), ItemType::Shape},
        {QStringLiteral("Imagem"), ItemType::Image}, {QStringLiteral("Código de Barras"), ItemType::Barcode}};
    for (const auto &k : kinds) {
        const ItemType t = k.second;
        bar->addAction(k.first, this, [this, t] { addItem(t); });
    }
    bar->addSeparator();
    auto *bandMenu = new QMenu(this);
    for (BandType t : {BandType::Title, BandType::PageHeader, BandType::Detail, BandType::Summary, BandType::PageFooter})
        bandMenu->addAction(bandTypeCaption(t), this, [this, t] { addBand(t); });
    // Asks for the field to break on. The group is named by count, so with two groups already it
    // becomes "Grupo3", and a header and a footer band are added under that name.
    bandMenu->addAction(QStringLiteral("Grupo..."), this, [this] {
        Section *sec = currentSection();
        if (!sec) return;
        bool ok = false;
        const QString field = QInputDialog::getText(this, QStringLiteral("Novo Grupo"), QStringLiteral("Quebrar pelo campo:"),
                                                    QLineEdit::Normal, QString(), &ok);
        if (!ok || field.trimmed().isEmpty()) return;
        const QString name = QStringLiteral("Grupo%1").arg(sec->groups.size() + 1);
        sec->addGroup(name, field.trimmed());
        addBand(BandType::GroupHeader, name);
        addBand(BandType::GroupFooter, name);
    });
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("Banda"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("Excluir"), this, [this] { deleteSelection(); });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Seção: "), bar));
    m_sections = new QComboBox(bar);
    bar->addWidget(m_sections);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Fechar"), this, [this] { accept(); });

    auto *split = new QSplitter(this);
    layout->addWidget(split, 1);
    auto *scroll = new QScrollArea(split);
    m_canvas = new DesignCanvas;
    scroll->setWidget(m_canvas);
    scroll->setBackgroundRole(QPalette::Dark);
    split->addWidget(scroll);

    auto *panelScroll = new QScrollArea(split);
    panelScroll->setWidgetResizable(true);
    auto *panel = new QWidget;
    auto *pl = new QVBoxLayout(panel);
    panelScroll->setWidget(panel);
    split->addWidget(panelScroll);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    m_itemBox = new QGroupBox(QStringLiteral("Item"), panel);
    auto *f = new QFormLayout(m_itemBox);
    // Millimetre spin boxes from zero to the given maximum, in half-millimetre steps.
    auto spin = [&](double max) {
        auto *s = new QDoubleSpinBox(m_itemBox);
        s->setRange(0, max);
        s->setDecimals(2);
        s->setSingleStep(0.5);
        s->setSuffix(QStringLiteral(" mm"));
        return s;
    };
    m_name = new QLineEdit(m_itemBox);
    m_text = new QPlainTextEdit(m_itemBox);
    m_text->setMaximumHeight(80);
    m_pipeline = new QLineEdit(m_itemBox);
    m_field = new QComboBox(m_itemBox);
    m_field->setEditable(true);
    m_expression = new QLineEdit(m_itemBox);
    m_expression->setObjectName(QStringLiteral("expression"));
    m_format = new QComboBox(m_itemBox);
    m_format->setEditable(true);
    // The empty first entry means no format; the combo is editable, so any other pattern can be
    // typed.
    m_format->addItems({QString(), QStringLiteral("#,0.00;-#,0.00"), QStringLiteral("$#,0.00;($#,0.00)"),
                        QStringLiteral("#,##0.00"), QStringLiteral("R$ ###,##0.00"), QStringLiteral("0.00 %"),
                        QStringLiteral("#,0;-#,0"), QStringLiteral("dd/mm/yyyy"), QStringLiteral("dd/mm/yy"),
                        QStringLiteral("dd \"de\" mmmm \"de\" yyyy")});
    m_font = new QFontComboBox(m_itemBox);
    m_fontSize = new QDoubleSpinBox(m_itemBox);
    m_fontSize->setRange(4, 96);
    m_fontSize->setDecimals(1);
    m_bold = new QCheckBox(QStringLiteral("Negrito"), m_itemBox);
    m_italic = new QCheckBox(QStringLiteral("Itálico"), m_itemBox);
    m_underline = new QCheckBox(QStringLiteral("Sublinhado"), m_itemBox);
    auto *styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    m_align = new QComboBox(m_itemBox);
    // The row is cast straight to Align when applied, so this order has to follow the enum's
    // numbering.
    m_align->addItems({QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita"), QStringLiteral("Justificado")});
    m_wordWrap = new QCheckBox(QStringLiteral("Quebrar linhas"), m_itemBox);
    m_stretch = new QCheckBox(QStringLiteral("Expandir"), m_itemBox);
    m_indent = spin(500);
    m_x = spin(2000);
    m_y = spin(2000);
    m_w = spin(2000);
    m_h = spin(2000);
    m_visible = new QCheckBox(QStringLiteral("Visível"), m_itemBox);
    m_function = new QComboBox(m_itemBox);
    for (AggregateFunction a : {AggregateFunction::Sum, AggregateFunction::Count, AggregateFunction::Min,
                                AggregateFunction::Max, AggregateFunction::Average, AggregateFunction::Last})
        m_function->addItem(functionCaption(a));
    m_resetGroup = new QLineEdit(m_itemBox);
    m_system = new QComboBox(m_itemBox);
    for (SystemValue v : {SystemValue::PrintDate, SystemValue::PrintTime, SystemValue::PrintDateTime,
                          SystemValue::PageNumber, SystemValue::PageCount, SystemValue::PageNofM})
        m_system->addItem(systemCaption(v));
    f->addRow(QStringLiteral("Nome"), m_name);
    f->addRow(QStringLiteral("Texto"), m_text);
    f->addRow(QStringLiteral("Pipeline"), m_pipeline);
    f->addRow(QStringLiteral("Campo"), m_field);
    f->addRow(QStringLiteral("Expressão"), m_expression);
    f->addRow(QStringLiteral("Formato"), m_format);
    f->addRow(QStringLiteral("Fonte"), m_font);
    f->addRow(QStringLiteral("Tamanho"), m_fontSize);
    f->addRow(styles);
    f->addRow(QStringLiteral("Alinhamento"), m_align);
    f->addRow(m_wordWrap);
    f->addRow(m_stretch);
    f->addRow(QStringLiteral("Recuo"), m_indent);
    f->addRow(QStringLiteral("X"), m_x);
    f->addRow(QStringLiteral("Y"), m_y);
    f->addRow(QStringLiteral("Largura"), m_w);
    f->addRow(QStringLiteral("Altura"), m_h);
    f->addRow(m_visible);
    f->addRow(QStringLiteral("Cálculo"), m_function);
    f->addRow(QStringLiteral("Zerar no grupo"), m_resetGroup);
    f->addRow(QStringLiteral("Valor do sistema"), m_system);
    pl->addWidget(m_itemBox);

    m_bandBox = new QGroupBox(QStringLiteral("Banda"), panel);
    auto *bf = new QFormLayout(m_bandBox);
    m_bandHeight = new QDoubleSpinBox(m_bandBox);
    m_bandHeight->setRange(0, 2000);
    m_bandHeight->setDecimals(2);
    m_bandHeight->setSuffix(QStringLiteral(" mm"));
    m_bandVisible = new QCheckBox(QStringLiteral("Visível"), m_bandBox);
    m_maxPerPage = new QSpinBox(m_bandBox);
    m_maxPerPage->setRange(0, 999);
    m_breakOn = new QLineEdit(m_bandBox);
    m_newPage = new QCheckBox(QStringLiteral("Nova página a cada grupo"), m_bandBox);
    bf->addRow(QStringLiteral("Altura"), m_bandHeight);
    bf->addRow(m_bandVisible);
    bf->addRow(QStringLiteral("Registros por página"), m_maxPerPage);
    bf->addRow(QStringLiteral("Quebrar por"), m_breakOn);
    bf->addRow(m_newPage);
    m_reprint = new QCheckBox(QStringLiteral("Repetir o cabeçalho em nova página"), m_bandBox);
    bf->addRow(m_reprint);
    pl->addWidget(m_bandBox);
    pl->addStretch();

    // loadProperties sets every widget, and each setter fires these signals. Without the m_loading
    // check, a half-loaded panel would be written back over the item.
    const auto itemEdited = [this] { if (!m_loading) applyItemProperties(); };
    // textEdited fires only on user typing. QPlainTextEdit and the combos also signal on
    // programmatic changes, which the m_loading check filters.
    for (QLineEdit *e : {m_name, m_pipeline, m_expression, m_resetGroup}) connect(e, &QLineEdit::textEdited, this, itemEdited);
    connect(m_text, &QPlainTextEdit::textChanged, this, itemEdited);
    for (QComboBox *c : {m_field, m_format}) connect(c, &QComboBox::currentTextChanged, this, itemEdited);
    for (QComboBox *c : {m_align, m_function, m_system}) connect(c, &QComboBox::currentIndexChanged, this, itemEdited);
    connect(m_font, &QFontComboBox::currentFontChanged, this, itemEdited);
    for (QDoubleSpinBox *s : {m_fontSize, m_indent, m_x, m_y, m_w, m_h}) connect(s, &QDoubleSpinBox::valueChanged, this, itemEdited);
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_wordWrap, m_stretch, m_visible}) connect(c, &QCheckBox::toggled, this, itemEdited);

    const auto bandEdited = [this] { if (!m_loading) applyBandProperties(); };
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, bandEdited);
    connect(m_maxPerPage, &QSpinBox::valueChanged, this, bandEdited);
    connect(m_breakOn, &QLineEdit::textEdited, this, bandEdited);
    for (QCheckBox *c : {m_bandVisible, m_newPage, m_reprint}) connect(c, &QCheckBox::toggled, this, bandEdited);

    // The shortcut is limited to the canvas, so Delete inside a panel editor edits that text and
    // not the layout.
    auto *del = new QShortcut(QKeySequence::Delete, m_canvas, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] { deleteSelection(); });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::loadProperties);
    // After a drag or nudge, the item is marked modified and the panel reloads so X, Y, width and
    // height follow the canvas.
    connect(m_canvas, &DesignCanvas::layoutChanged, this, [this] { changed(); loadProperties(); });
    connect(m_sections, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Picking the section already shown does nothing, so its selection is kept.
        if (i >= 0 && i < m_sectionList.size() && m_sectionList.at(i) != m_canvas->section())
            m_canvas->setSection(m_sectionList.at(i), m_report.paper);
    });
}

void ReportDesigner::refreshSections()
{
    Section *current = m_canvas->section();
    m_sectionList.clear();
    QStringList names;
    // Depth-first: the main section first, then the first section of each sub-report item,
    // labelled by the item's name or else that section's pipeline. Pointers to the sections
    // themselves are stored.
    std::function<void(Section &, const QString &)> walk = [&](Section &s, const QString &label) {
        m_sectionList << &s;
        names << label;
        for (Band &b : s.bands)
            for (Item &it : b.items)
                if (it.type == ItemType::SubReport && !it.sub.empty())
                    walk(it.sub.front(), QStringLiteral("Sub-relatório: %1").arg(it.name.isEmpty() ? it.sub.front().pipeline : it.name));
    };
    walk(m_report.main, QStringLiteral("Principal"));
    // The section on show stays selected if it is still reachable; otherwise the canvas goes back
    // to the main section.
    const int keep = m_sectionList.indexOf(current);
    m_loading = true;
    m_sections->clear();
    m_sections->addItems(names);
    m_sections->setCurrentIndex(keep >= 0 ? keep : 0);
    m_loading = false;
    if (keep < 0) m_canvas->setSection(&m_report.main, m_report.paper);
}

void ReportDesigner::loadProperties()
{
    m_loading = true;
    const Item *it = m_canvas->currentItem();
    const Band *band = m_canvas->currentBand();
    // The boxes are disabled when nothing is selected, but their widgets keep their last values.
    m_itemBox->setEnabled(it != nullptr);
    m_bandBox->setEnabled(band != nullptr);
    if (it) {
        m_name->setText(it->name);
        // setPlainText clears the editor's undo history and moves its cursor, so it runs only when
        // the text really differs.
        if (m_text->toPlainText() != it->text) m_text->setPlainText(it->text);
        m_pipeline->setText(it->pipeline);
        m_field->clear();
        // An item with no pipeline lists the fields of the pipeline named by its section, matched
        // exactly. Otherwise names are matched without regard to case, and every matching pipeline
        // adds its fields.
        for (DataPipeline *p : m_pipelines)
            if (it->pipeline.isEmpty() ? (currentSection() && p->name() == currentSection()->pipeline)
                                       : p->name().compare(it->pipeline, Qt::CaseInsensitive) == 0)
                m_field->addItems(p->fieldNames());
        m_field->setCurrentText(it->field);
        m_expression->setText(it->expression);
        m_format->setCurrentText(it->format);
        m_font->setCurrentFont(QFont(it->font.family));
        // The family the combo actually shows is remembered, since it can differ from the name
        // stored in the layout.
        m_loadedFontFamily = m_font->currentFont().family();
        m_fontSize->setValue(it->font.size);
        m_bold->setChecked(it->font.bold);
        m_italic->setChecked(it->font.italic);
        m_underline->setChecked(it->font.underline);
        m_align->setCurrentIndex(int(it->align));
        m_wordWrap->setChecked(it->wordWrap);
        m_stretch->setChecked(it->stretch);
        m_indent->setValue(it->firstLineIndent);
        m_x->setValue(it->rect.x());
        m_y->setValue(it->rect.y());
        m_w->setValue(it->rect.width());
        m_h->setValue(it->rect.height());
        m_visible->setChecked(it->visible);
        m_function->setCurrentIndex(int(it->function));
        m_resetGroup->setText(it->resetGroup);
        m_system->setCurrentIndex(int(it->systemValue));
    }
    if (band) {
        m_bandHeight->setValue(band->height);
        m_bandVisible->setChecked(band->visible);
        m_maxPerPage->setValue(band->maxPerPage);
        // The group settings apply only to a band whose group name is found in the section; for
        // any other band they are disabled and cleared.
        const Group *g = band->group.isEmpty() || !currentSection() ? nullptr : currentSection()->findGroup(band->group);
        m_breakOn->setEnabled(g != nullptr);
        m_newPage->setEnabled(g != nullptr);
        m_breakOn->setText(g ? g->breakOn : QString());
        m_newPage->setChecked(g && g->newPage);
        m_reprint->setEnabled(g != nullptr);
        m_reprint->setChecked(g && g->reprintHeader);
    }
    m_loading = false;
}

void ReportDesigner::applyItemProperties()
{
    // Any single edit writes every field back from the panel; combo rows are cast straight to
    // their enums.
    Item *it = m_canvas->currentItem();
    if (!it) return;
    it->name = m_name->text();
    it->text = m_text->toPlainText();
    it->pipeline = m_pipeline->text();
    it->field = m_field->currentText();
    it->expression = m_expression->text();
    it->format = m_format->currentText();
    // Keep the layout's family name as written unless another font was picked.
    if (m_font->currentFont().family() != m_loadedFontFamily) it->font.family = m_font->currentFont().family();
    it->font.size = m_fontSize->value();
    it->font.bold = m_bold->isChecked();
    it->font.italic = m_italic->isChecked();
    it->font.underline = m_underline->isChecked();
    it->align = Align(m_align->currentIndex());
    it->wordWrap = m_wordWrap->isChecked();
    it->stretch = m_stretch->isChecked();
    it->firstLineIndent = m_indent->value();
    // The spin boxes cap position and size at 0 to 2000 mm.
    it->rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
    it->visible = m_visible->isChecked();
    it->function = AggregateFunction(m_function->currentIndex());
    it->resetGroup = m_resetGroup->text();
    it->systemValue = SystemValue(m_system->currentIndex());
    changed();
}

void ReportDesigner::applyBandProperties()
{
    Band *band = m_canvas->currentBand();
    if (!band) return;
    band->height = m_bandHeight->value();
    band->visible = m_bandVisible->isChecked();
    band->maxPerPage = m_maxPerPage->value();
    if (Section *sec = currentSection())
        for (Group &g : sec->groups)
            if (g.name == band->group) {
                g.breakOn = m_breakOn->text();
                g.newPage = m_newPage->isChecked();
                g.reprintHeader = m_reprint->isChecked();
            }
    m_canvas->setScale(m_canvas->scale()); // bands moved
    changed();
}

void ReportDesigner::changed()
{
    m_modified = true;
    m_canvas->update();
}

Item *ReportDesigner::addItem(ItemType type)
{
    Section *sec = currentSection();
    if (!sec) return nullptr;
    // The item goes into the selected band, else into the first Detail band.
    int bi = m_canvas->selectedBand();
    if (bi < 0) {
        for (int i = 0; i < int(sec->bands.size()); ++i)
            if (sec->bands[size_t(i)].type == BandType::Detail) { bi = i; break; }
    }
    // With no Detail band at all, one is created first.
    if (bi < 0) {
        addBand(BandType::Detail);
        bi = int(sec->bands.size()) - 1;
    }
    Band &band = sec->bands[size_t(bi)];
    // Default rects in millimetres (x, y, width, height): a line is 60 long with no height, and a
    // barcode 103.4 by 13.
    QRectF rect(2, 0.5, 40, 5);
    if (type == ItemType::Line) rect = QRectF(2, 1, 60, 0);
    if (type == ItemType::Shape || type == ItemType::Image) rect = QRectF(2, 0.5, 30, 15);
    if (type == ItemType::Barcode) rect = QRectF(2, 0.5, 103.4, 13);
    if (type == ItemType::Memo) rect = QRectF(2, 0.5, 80, 15);
    Item &it = band.add(type, rect);
    if (type == ItemType::Label) it.text = QStringLiteral("Texto");
    if (type == ItemType::Memo) it.text = QStringLiteral("Texto");
    if (type == ItemType::System) it.systemValue = SystemValue::PrintDate;
    // The band grows to fit the item: a shape, bottom at 15.5, in a 10 mm band makes the band 16
    // mm.
    if (band.height < rect.bottom()) band.height = rect.bottom() + 0.5;
    // Setting the unchanged scale forces a relayout after the band may have grown.
    m_canvas->setScale(m_canvas->scale());
    // The new item is the band's last, so it is selected by that index.
    m_canvas->select(bi, int(band.items.size()) - 1);
    changed();
    return &it;
}

Band &ReportDesigner::addBand(BandType type, const QString &group)
{
    Section *sec = currentSection();
    // Detail bands start 5 mm high, all others 10 mm.
    Band &b = sec->addBand(type, type == BandType::Detail ? 5 : 10, group);
    // Keep the bands in printing order.
    const auto order = [](const Band &x) {
        switch (x.type) {
        case BandType::PageHeader: return 0;
        case BandType::Title: return 1;
        case BandType::GroupHeader: return 2;
        case BandType::Detail: return 3;
        case BandType::GroupFooter: return 4;
        case BandType::Summary: return 5;
        case BandType::PageFooter: return 6;
        }
        return 7;
    };
    // The band is copied before the last band is removed, since b refers to that last element. The
    // copy goes after every band whose order is not later: with [PageHeader, Detail, PageFooter],
    // a Summary (5) passes 0 and 3 and stops before 6, landing at index 2. A band of a type
    // already present goes after the existing ones.
    Band copy = b;
    sec->bands.pop_back();
    auto pos = sec->bands.begin();
    while (pos != sec->bands.end() && order(*pos) <= order(copy)) ++pos;
    pos = sec->bands.insert(pos, std::move(copy));
    const int index = int(pos - sec->bands.begin());
    // The insert can move sections held inside sub-report items, and m_sectionList points at them,
    // so the list is rebuilt before the canvas reloads the section.
    refreshSections();
    m_canvas->setSection(sec, m_report.paper);
    m_canvas->select(index, -1);
    changed();
    // The reference is taken again after the insert, since b pointed at the removed element.
    return sec->bands[size_t(index)];
}

void ReportDesigner::deleteSelection()
{
    Section *sec = currentSection();
    Band *band = m_canvas->currentBand();
    if (!sec || !band) return;
    const int bi = m_canvas->selectedBand();
    const int ii = m_canvas->selectedItem();
    // Deleting an item leaves its band selected. Deleting a band reloads the section, which
    // selects its first band.
    if (ii >= 0) {
        band->items.erase(band->items.begin() + ii);
        // The erased item may have been a sub-report listed in the section combo, so the list is
        // rebuilt.
        refreshSections();
        m_canvas->select(bi, -1);
    } else {
        sec->bands.erase(sec->bands.begin() + bi);
        refreshSections();
        m_canvas->setSection(sec, m_report.paper);
    }
    changed();
}

bool ReportDesigner::save()
{
    // With no save callback, nothing is written and false is returned.
    if (!m_save) return false;
    // A layout nested past the limits (an expression of a thousand brackets
    // fits in its box) is not kept: every computer would refuse to print it.
    const QString tooDeep = m_report.depthProblem();
    if (!tooDeep.isEmpty()) {
        Dialogs::error(QStringLiteral("O layout \"%1\" não foi salvo:\r%2.").arg(m_report.name, tooDeep));
        return false;
    }
    const bool ok = m_save(m_report.toXml());
    // Modified is cleared only when the callback reports success, so a failed save keeps the
    // changes flagged.
    if (ok) m_modified = false;
    return ok;
}
