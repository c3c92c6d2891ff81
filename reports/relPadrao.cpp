/*
 * Shared pieces of the report windows. SqlRelatorio gathers query text and named parameters as
 * filters are added, and Aplicar hands both to a DataSet. Free functions and FiltroTodos build the
 * filter panels: date boxes linked as periods, "all" checkboxes tied to lookup combos, radio
 * groups and option combos. They also produce the heading texts and the standard page header and
 * footer bands. TrelPadrao::btnVisualizarClick runs the fixed sequence: rights, readable dates,
 * MontarSql, open, texts, then preview with the "Configuracao" pipeline added to the window's own
 * pipelines.
 */
#include "relPadrao.h"
#include "db/Abort.h"
#include "FuncoesGerais.h"
#include "Direitos.h"
#include "Relogio.h"
#include "db/DataSet.h"
#include "ui/Cursor.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// ---- SqlRelatorio ------------------------------------------------------------

QString SqlRelatorio::Parametro(const QVariant &valor)
{
    // Names come from the count of parameters already stored, so each call gets a fresh one: the
    // first is P1, the next P2, and the same value passed twice gets two names.
    const QString nome = QStringLiteral("P%1").arg(m_parametros.size() + 1);
    m_parametros.insert(nome, valor);
    // The caller embeds the returned placeholder, e.g. ":P1", in its text.
    return QLatin1Char(':') + nome;
}

SqlRelatorio &SqlRelatorio::Texto(const QString &texto)
{
    // The text goes in as given, so the caller supplies its own spacing and AND.
    m_sql += texto;
    return *this;
}

SqlRelatorio &SqlRelatorio::Igual(const QString &antes, const QVariant &valor, const QString &depois)
{
    // For example, Igual(" AND X = ", 5, "") appends " AND X = :P1" when no parameter exists yet.
    m_sql += antes + Parametro(valor) + depois;
    return *this;
}

SqlRelatorio &SqlRelatorio::Prefixo(const QString &coluna, const QString &texto)
{
    // Matches values that begin with the text: "AB" is bound as "AB%".
    m_sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" LIKE ") + Parametro(texto + QLatin1Char('%'));
    return *this;
}

SqlRelatorio &SqlRelatorio::Contem(const QString &coluna, const QString &texto, bool maiusculas)
{
    // With maiusculas both the column and the pattern are upper-cased, so "ab" becomes "%AB%"
    // against UPPER(col) and the match ignores case.
    const QString padrao = QLatin1Char('%') + (maiusculas ? texto.toUpper() : texto) + QLatin1Char('%');
    m_sql += QStringLiteral(" AND ") + (maiusculas ? QStringLiteral("UPPER(%1)").arg(coluna) : coluna)
             + QStringLiteral(" LIKE ") + Parametro(padrao);
    return *this;
}

SqlRelatorio &SqlRelatorio::Periodo(const QString &coluna, const QDate &inicio, const QDate &fim)
{
    // An invalid date adds no bound. A start of the 1st and an end of the 31st of a month give col
    // >= 1st 00:00 AND col < next 1st 00:00.
    if (inicio.isValid())
        m_sql += QStringLiteral(" AND %1 >= ").arg(coluna) + Parametro(QDateTime(inicio, QTime(0, 0)));
    // The columns keep a time of day: the end date takes in its whole day.
    if (fim.isValid())
        m_sql += QStringLiteral(" AND %1 < ").arg(coluna) + Parametro(QDateTime(fim.addDays(1), QTime(0, 0)));
    return *this;
}

SqlRelatorio &SqlRelatorio::ExcluirCanceladosSuspensos(const QString &coluna)
{
    // Both %1 take the column, dropping rows whose status is 'X' or 'S'.
    m_sql += QStringLiteral(" AND %1 <> 'X' AND %1 <> 'S'").arg(coluna);
    return *this;
}

// Builds a derived table that splits each payable's five values over its cost lines, in proportion
// to each line's VL_PAGAMENTO. It then adjusts one line per payable so the parts add up to the
// payable's value exactly.
QString RateioPagamentos(const QString &titulos)
{
    // Each name yields VL_<name>_TITULO, VL_<name>_PARTE and VL_<name>_RATEIO columns.
    static const char *const valores[] = {"DOCUMENTO", "PAGAMENTO", "JUROS", "MULTA", "DESCONTO"};
    QString partes, restos;
    for (const char *v : valores) {
        const QString nome = QString::fromLatin1(v);
        // each line's share rounded to cents; a title whose lines weigh nothing gives them 0
        partes += QStringLiteral(", P.VL_%1 AS VL_%1_TITULO, ROUND(P.VL_%1 * COALESCE(C.VL_PAGAMENTO / NULLIF(SUM(C.VL_PAGAMENTO) "
                                 "OVER (PARTITION BY C.ID_PAGAMENTO), 0), 0), 2) AS VL_%1_PARTE")
                      .arg(nome);
        // the last line takes what the others left
        restos += QStringLiteral(", IIF(Z.NR_DO_FIM = 1, Z.VL_%1_TITULO - (SUM(Z.VL_%1_PARTE) OVER (PARTITION BY Z.ID_PAGAMENTO) "
                                 "- Z.VL_%1_PARTE), Z.VL_%1_PARTE) AS VL_%1_RATEIO")
                      .arg(nome);
    }
    // %1 takes the remainder columns of the outer select, %2 the share columns of the inner one
    // and %3 the join. NR_DO_FIM = 1 marks the line with the highest ID_CUSTO. With 100.00 over
    // three equal lines each share is 33.33, and that line gets 100 - (99.99 - 33.33) = 33.34.
    // When the lines weigh nothing, the shares are 0 and that line still takes the whole value.
    return QStringLiteral("(SELECT Z.ID_CUSTO, Z.ID_PAGAMENTO, Z.ID_CONTA_DESPESA, Z.ID_CENTROCUSTO, Z.VL_PAGAMENTO%1 "
                          "FROM (SELECT C.ID_CUSTO, C.ID_PAGAMENTO, C.ID_CONTA_DESPESA, C.ID_CENTROCUSTO, C.VL_PAGAMENTO, "
                          "ROW_NUMBER() OVER (PARTITION BY C.ID_PAGAMENTO ORDER BY C.ID_CUSTO DESC) AS NR_DO_FIM%2 "
                          "FROM ORV_PAGAMENTOS_CUSTOS C JOIN ORV_PAGAMENTOS P ON %3) Z)")
        .arg(restos, partes,
             // bounded, the payables found by the condition drive the read
             // and their lines come through the lines' index ("+ 0" keeps the
             // engine from reading every line and finding its payable)
             titulos.isEmpty() ? QStringLiteral("P.ID_PAGAMENTO = C.ID_PAGAMENTO")
                               : QStringLiteral("P.ID_PAGAMENTO + 0 = C.ID_PAGAMENTO WHERE ") + titulos);
}

// Gives one row per payable with no cost lines, using its own account, centre and values. Payables
// that do have lines give one row per line with the apportioned values instead. NOT EXISTS keeps a
// payable from coming through both branches.
QString PagamentosPorCusto(const QStringList &colunas)
{
    QString proprias;
    // {"A", "B"} gives "P.A, P.B, ", so the fixed columns follow. An empty list adds nothing.
    for (const QString &c : colunas) proprias += QStringLiteral("P.") + c + QStringLiteral(", ");
    return QStringLiteral("(SELECT %1P.ID_CONTA_DESPESA, P.ID_CENTROCUSTO, P.VL_DOCUMENTO, P.VL_PAGAMENTO "
                          "FROM ORV_PAGAMENTOS P WHERE NOT EXISTS (SELECT 1 FROM ORV_PAGAMENTOS_CUSTOS C "
                          "WHERE C.ID_PAGAMENTO = P.ID_PAGAMENTO) "
                          "UNION ALL SELECT %1C.ID_CONTA_DESPESA, C.ID_CENTROCUSTO, C.VL_DOCUMENTO_RATEIO, C.VL_PAGAMENTO_RATEIO "
                          "FROM ORV_PAGAMENTOS P JOIN %2 C ON C.ID_PAGAMENTO = P.ID_PAGAMENTO)")
        .arg(proprias, RateioPagamentos());
}

SqlRelatorio &SqlRelatorio::SimNao(const QString &coluna, const QString &escolha)
{
    if (escolha == QStringLiteral("Sim")) m_sql += QStringLiteral(" AND %1 = 'S'").arg(coluna);
    else if (escolha == QStringLiteral("Não")) m_sql += QStringLiteral(" AND %1 <> 'S'").arg(coluna);
    return *this;
}

void SqlRelatorio::Aplicar(DataSet &consulta) const
{
    // The dataset is closed before its text changes, and old parameters are cleared so none from
    // an earlier run stay bound.
    consulta.close();
    consulta.setSql(m_sql);
    consulta.clearParams();
    for (auto it = m_parametros.begin(); it != m_parametros.end(); ++it) consulta.setParam(it.key(), it.value());
}

// ---- header texts ------------------------------------------------------------

QString TextoPeriodo(const QString &inicio, const QString &fim)
{
    if (inicio.isEmpty() && fim.isEmpty()) return QStringLiteral("Período: Todos");
    if (fim.isEmpty()) return QStringLiteral("Período: Após ") + inicio;
    if (inicio.isEmpty()) return QStringLiteral("Período: Até ") + fim;
    return QStringLiteral("Período: ") + inicio + QStringLiteral(" a ") + fim;
}

QString TextoPeriodo(const QDate &inicio, const QDate &fim)
{
    // An invalid date becomes empty text and so selects the unbounded wording.
    const auto texto = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    return TextoPeriodo(texto(inicio), texto(fim));
}

QString TextoTitulo(const QStringList &rotulos)
{
    // Labels are trimmed and blank ones dropped: {" Conta X", "", "Centro Y "} gives "Conta X
    // Centro Y".
    QStringList partes;
    for (const QString &r : rotulos)
        if (!r.trimmed().isEmpty()) partes << r.trimmed();
    return partes.join(QLatin1Char(' ')).trimmed();
}

// ---- CaixaData ---------------------------------------------------------------

CaixaData::CaixaData(QWidget *parent) : QLineEdit(parent)
{
    // With this mask the text keeps its slashes even when nothing is typed, so emptiness is judged
    // by digits elsewhere, not by the text.
    setInputMask(QStringLiteral("00/00/0000"));
    // The width fits the mask plus one character and some padding.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
}

QDate CaixaData::Data() const
{
    QDate d;
    // Text that does not read as a date, whether partly typed or blank, gives a null date, which
    // filters treat as no bound.
    return LerDataDigitada(text(), d) ? d : QDate();
}

void CaixaData::setData(const QDate &data)
{
    // A null date clears the box.
    setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString CaixaData::Texto() const
{
    const QDate d = Data();
    // The text is rebuilt from the parsed date, so what is returned is always dd/MM/yyyy or empty.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool FiltrosLegiveis(QWidget *janela)
{
    // Only boxes the user can edit are checked. A box with no digit counts as empty and passes.
    // One with digits that do not make a date shows an error, takes focus and stops the run.
    for (CaixaData *c : janela->findChildren<CaixaData *>()) {
        if (!c->isVisibleTo(janela) || !c->isEnabled() || c->isReadOnly()) continue;
        bool digitada = false;
        for (const QChar ch : c->text()) digitada = digitada || ch.isDigit();
        if (!digitada || c->Data().isValid()) continue;
        Dialogs::error(QStringLiteral("'%1' não é uma data válida.").arg(c->text().trimmed()));
        c->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Period order and typed values are checked only after every date box reads.
    return PeriodosEmOrdem(janela) && confirmTypedValues(janela);
}

namespace {
// Property names set on a period's end box: the first points to its start box, the second holds
// the period's name.
const char *const InicioDoPar = "orvanelInicioDoPeriodo";
const char *const NomeDoPar = "orvanelNomeDoPeriodo";
}

void LigarPeriodo(CaixaData *inicio, CaixaData *fim, const QString &nome)
{
    // The link lives on the end box only, so PeriodosEmOrdem finds each pair by scanning for end
    // boxes.
    fim->setProperty(InicioDoPar, QVariant::fromValue(static_cast<QObject *>(inicio)));
    fim->setProperty(NomeDoPar, nome.trimmed());
}

bool PeriodosEmOrdem(QWidget *janela)
{
    for (CaixaData *fim : janela->findChildren<CaixaData *>()) {
        // Boxes without the property, start boxes included, yield null and are skipped.
        auto *inicio = qobject_cast<CaixaData *>(fim->property(InicioDoPar).value<QObject *>());
        if (!inicio || !fim->isVisibleTo(janela) || !fim->isEnabled()) continue;
        // The first pair ConferirPeriodo refuses stops the scan.
        if (!ConferirPeriodo(fim->property(NomeDoPar).toString(), inicio->Data(), fim->Data(), fim)) return false;
    }
    return true;
}

void DatasPadrao(CaixaData *inicio, CaixaData *fim)
{
    // Defaults to the first day of the current month through today.
    const QDate hoje = Relogio::Hoje();
    inicio->setData(QDate(hoje.year(), hoje.month(), 1));
    fim->setData(hoje);
}

void GrupoPeriodo(QWidget *pai, QVBoxLayout *corpo, CaixaData *&inicio, CaixaData *&fim)
{
    GrupoDatas(pai, corpo, QStringLiteral(" Período "), inicio, fim);
}

void GrupoDatas(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, CaixaData *&inicio, CaixaData *&fim)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    inicio = new CaixaData(g);
    fim = new CaixaData(g);
    // The group's title becomes the period's name, trimmed by LigarPeriodo.
    LigarPeriodo(inicio, fim, titulo);
    l->addWidget(inicio);
    l->addWidget(new QLabel(QStringLiteral("até"), g));
    l->addWidget(fim);
    l->addStretch();
    corpo->addWidget(g);
}

void GrupoTodos(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, const QString &todos, QCheckBox *&chk,
                QComboBox *&cmb)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    chk = new QCheckBox(todos, g);
    cmb = new QComboBox(g);
    cmb->setMinimumWidth(240);
    l->addWidget(chk);
    l->addWidget(cmb, 1);
    corpo->addWidget(g);
}

FiltroTodos *GrupoFiltroTodos(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, const QString &todos, DataSet *lookup,
                              const QString &campoChave, const QString &campoTexto, const QString &rotulo, QObject *dono)
{
    QCheckBox *chk;
    QComboBox *cmb;
    GrupoTodos(pai, corpo, titulo, todos, chk, cmb);
    // The FiltroTodos is owned by dono, or by the checkbox when dono is null.
    return new FiltroTodos(chk, cmb, lookup, campoChave, campoTexto, rotulo, dono);
}

void GrupoEscolhas(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, const QStringList &textos,
                   QList<QRadioButton *> &botoes, int colunas)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QGridLayout(g);
    int i = 0;
    for (const QString &t : textos) {
        auto *b = new QRadioButton(t, g);
        // The grid fills row by row: with colunas 2 the fourth button goes to row 1, column 1.
        // colunas must be at least 1.
        l->addWidget(b, i / colunas, i % colunas);
        botoes << b;
        ++i;
    }
    // textos must not be empty, since the first button is checked.
    botoes.first()->setChecked(true);
    corpo->addWidget(g);
}

int Escolhido(const QList<QRadioButton *> &botoes)
{
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes[i]->isChecked()) return i;
    // With no button checked, the result is 0, the same as the first.
    return 0;
}

bool Escolher(const QList<QRadioButton *> &botoes, const QStringList &textos, const QString &texto)
{
    // textos must be in the same order as botoes. An unknown text leaves the choice as it is.
    const int i = textos.indexOf(texto);
    if (i < 0) return false;
    botoes[i]->setChecked(true);
    return true;
}

std::unique_ptr<DataSet> ListaLeitura(Connection &conexao, const QString &sql)
{
    auto ds = std::make_unique<DataSet>(&conexao);
    ds->setSql(sql);
    // The dataset is returned unopened; the caller opens it.
    ds->setReadOnly(true);
    return ds;
}

QStringList Nomes(Connection &conexao, const QString &sql)
{
    QStringList out;
    const auto lista = ListaLeitura(conexao, sql);
    // A list that fails to open gives an empty result. Otherwise the first column of each row is
    // read as text.
    if (!lista->open()) return out;
    for (lista->first(); !lista->eof(); lista->next()) out << lista->field(0).asString();
    return out;
}

DuasColunas FiltrosEmDuasColunas(QWidget *painel, int pesoEsquerda, int pesoDireita)
{
    // raiz is installed on the painel, and the left and right columns share its row by the given
    // weights.
    DuasColunas colunas{new QVBoxLayout(painel), new QVBoxLayout, new QVBoxLayout};
    auto *lado = new QHBoxLayout;
    lado->addLayout(colunas.esquerda, pesoEsquerda);
    lado->addLayout(colunas.direita, pesoDireita);
    colunas.raiz->addLayout(lado);
    return colunas;
}

void GrupoOpcoes(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, std::initializer_list<QRadioButton **> botoes,
                 const QStringList &textos)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    int i = 0;
    for (QRadioButton **b : botoes) {
        *b = new QRadioButton(textos[i], g);
        l->addWidget(*b);
        if (i++ == 0) (*b)->setChecked(true);
    }
    corpo->addWidget(g);
}

QHBoxLayout *GrupoCustoContabilizado(QWidget *pai, QVBoxLayout *corpo, QComboBox *&custo, QComboBox *&contabilizado)
{
    auto *grpOpcoes = new QGroupBox(QStringLiteral(" Opções "), pai);
    auto *lo = new QHBoxLayout(grpOpcoes);
    // These are the texts SimNao recognises, so the combos' current text can feed it directly.
    const QStringList escolhas{QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")};
    custo = new QComboBox(grpOpcoes);
    custo->addItems(escolhas);
    contabilizado = new QComboBox(grpOpcoes);
    contabilizado->addItems(escolhas);
    lo->addWidget(new QLabel(QStringLiteral("Custo"), grpOpcoes));
    lo->addWidget(custo);
    lo->addWidget(new QLabel(QStringLiteral("Contabilizado"), grpOpcoes));
    lo->addWidget(contabilizado);
    corpo->addWidget(grpOpcoes);
    // The row is returned so callers can add more widgets to the same group.
    return lo;
}

QPushButton *BotaoVisualizar(QWidget *pai, QVBoxLayout *corpo)
{
    auto *b = new QPushButton(QStringLiteral("Visualizar"), pai);
    b->setObjectName(QStringLiteral("btnVisualizar"));
    corpo->addWidget(b, 0, Qt::AlignRight);
    return b;
}

// ---- FiltroTodos -------------------------------------------------------------

FiltroTodos::FiltroTodos(QCheckBox *todos, QComboBox *combo, DataSet *lookup, const QString &campoChave,
                         const QString &campoTexto, const QString &rotulo, QObject *parent)
    : QObject(parent ? parent : todos), m_todos(todos), m_combo(combo), m_lookup(lookup),
      m_campoChave(campoChave), m_campoTexto(campoTexto), m_rotulo(rotulo)
{
    // Starts as "all", with focus watched on both widgets by eventFilter.
    m_todos->setChecked(true);
    m_todos->installEventFilter(this);
    m_combo->installEventFilter(this);
    connect(m_todos, &QCheckBox::toggled, this, [this](bool marcado) {
        // Checking "all" clears the combo, so Chave turns invalid.
        if (marcado) m_combo->setCurrentIndex(-1);
    });
    // Each selection moves the lookup dataset to the chosen key.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int) { Posicionar(); });
    Recarregar();
}

void FiltroTodos::Recarregar()
{
    // The chosen key is kept before clearing. The blocker stops the clear and the refill from
    // firing Posicionar.
    const QVariant escolhida = m_combo->currentData();
    const QSignalBlocker bloqueio(m_combo);
    m_combo->clear();
    // With no lookup the combo stays empty.
    if (!m_lookup) return;
    if (!m_lookup->isActive()) m_lookup->open();
    // The dataset's position is restored and its controls disabled during the walk, so the loop
    // leaves the current row as it was.
    const DataSet::Bookmark onde = m_lookup->bookmark();
    m_lookup->disableControls();
    for (bool ok = m_lookup->first(); ok && !m_lookup->eof(); ok = m_lookup->next()) {
        m_combo->addItem(m_lookup->fieldByName(m_campoTexto).asString(), m_lookup->fieldByName(m_campoChave).value());
    }
    if (m_lookup->bookmarkValid(onde)) m_lookup->gotoBookmark(onde);
    m_lookup->enableControls();
    // The earlier key is selected again. If it is gone, findData gives -1 and the combo shows
    // nothing.
    m_combo->setCurrentIndex(escolhida.isValid() ? m_combo->findData(escolhida) : -1);
}

void FiltroTodos::Posicionar()
{
    // With no selection the lookup is left where it is.
    if (m_lookup && m_combo->currentIndex() >= 0)
        m_lookup->locate(m_campoChave, m_combo->currentData());
}

// Unchecked with nothing selected counts as "all" too, so Chave, Texto and Rotulo return empty
// values.
bool FiltroTodos::Ativo() const { return !m_todos->isChecked() && m_combo->currentIndex() >= 0; }

QVariant FiltroTodos::Chave() const { return Ativo() ? m_combo->currentData() : QVariant(); }

QString FiltroTodos::Texto() const { return Ativo() ? m_combo->currentText() : QString(); }

// The label is joined with no separator; m_rotulo carries its own.
QString FiltroTodos::Rotulo() const { return Ativo() ? m_rotulo + m_combo->currentText() : QString(); }

bool FiltroTodos::Escolher(const QVariant &chave)
{
    // An unknown key returns false and changes nothing.
    const int i = m_combo->findData(chave);
    if (i < 0) return false;
    m_todos->setChecked(false);
    m_combo->setCurrentIndex(i);
    return true;
}

void FiltroTodos::MarcarTodos() { m_todos->setChecked(true); }

bool FiltroTodos::eventFilter(QObject *watched, QEvent *event)
{
    // Focusing the combo unchecks "all"; focusing the checkbox clears the combo. The event is
    // still passed on.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_combo) m_todos->setChecked(false);
        else if (watched == m_todos) m_combo->setCurrentIndex(-1);
    }
    return QObject::eventFilter(watched, event);
}

// ---- TrelPadrao --------------------------------------------------------------

TrelPadrao::TrelPadrao(QWidget *owner, const QString &nome)
    : TmstMaster(nome, owner),
      m_pplConfiguracao(std::make_unique<CallbackPipeline>(
          QStringLiteral("Configuracao"), [this](const QString &campo) { return pplConfiguracaoGetFieldValue(campo); }))
{
}

TrelPadrao::~TrelPadrao() = default;

QVariant TrelPadrao::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    const QString nome = campo.toUpper();
    // Field names match in any case; unknown ones give an invalid value.
    if (nome == QLatin1String("TX_TITULO")) return Titulo;
    if (nome == QLatin1String("TX_PERIODO")) return Periodo;
    return QVariant();
}

void TrelPadrao::btnVisualizarClick()
{
    // the report's rights hold wherever the window was made (a selection
    // page builds it without the menu)
    if (!Direitos::PermitirJanela(QString::fromLatin1(metaObject()->className()))) return;
    // Typed dates are checked before any query is built.
    if (!FiltrosLegiveis(this)) return;
    DataSet &consulta = Consulta();
    bool aberta = false;
    {
        // The normal cursor comes back even when a window's check stops the run.
        BusyCursor ampulheta;
        SqlRelatorio sql;
        try {
            MontarSql(sql);
        } catch (const SilentAbort &) {
            return; // a filter the window refused, naming it: nothing runs
        }
        // The query and its parameters are applied only after MontarSql has finished without
        // aborting.
        sql.Aplicar(consulta);
        aberta = consulta.open();
    }
    if (!aberta) return;
    // a listing with no row says so instead of previewing a blank page
    if (consulta.isEmpty()) {
        consulta.close();
        Dialogs::information(NadaEncontrado);
        return;
    }
    // The heading texts are built only for a run that will preview, after rows were found.
    MontarTextos();
    QList<DataPipeline *> pipelines = Pipelines();
    // Appended last, so the header's TX_TITULO and TX_PERIODO fields find "Configuracao" next to
    // the window's own pipelines.
    pipelines << m_pplConfiguracao.get();
    Exibir(LayoutEscolhido(), pipelines);
    // The query stays open until the preview returns.
    consulta.close();
}

void TrelPadrao::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}

// ---- layouts -----------------------------------------------------------------

double LarguraUtil(const Report &layout)
{
    // The width between the side margins, which the header and footer split across.
    return layout.paper.width - layout.paper.marginLeft - layout.paper.marginRight;
}

Band &CabecalhoPadrao(Report &layout, RotuloSistema rotulo)
{
    // The title takes the left 65% of the width and the system label the right 35%.
    const double w = LarguraUtil(layout);
    Band &b = layout.main.addBand(BandType::PageHeader, AlturaCabecalhoPadrao);
    b.addLabel(layout.name, {0, 0, w * 0.65, 6}).setName(QStringLiteral("lblTitulo")).setBold().setFontSize(12);
    if (rotulo == RotuloSistema::Brivasol)
        b.addLabel(QStringLiteral("Sistema Brivasol"), {w * 0.65, 1, w * 0.35, 5})
            .setName(QStringLiteral("lblSistema")).setAlign(Align::Right).setFontSize(8);
    else
        b.addExpression(QStringLiteral("\"Sistema \" + Sistema.TX_SISTEMA"), {w * 0.65, 1, w * 0.35, 5})
            .setName(QStringLiteral("lblSistema")).setAlign(Align::Right).setFontSize(8);
    // Layouts with this header need an "Empresa" pipeline with TX_NOME and a "Configuracao"
    // pipeline; TrelPadrao supplies only the latter.
    b.addField(QStringLiteral("TX_NOME"), {0, 7, w, 5}, QStringLiteral("Empresa")).setName(QStringLiteral("txtEmpresa")).setBold();
    b.addField(QStringLiteral("TX_TITULO"), {0, 13, w, 5}, QStringLiteral("Configuracao")).setName(QStringLiteral("txtTitulo")).setFontSize(9);
    b.addField(QStringLiteral("TX_PERIODO"), {0, 18, w, 5}, QStringLiteral("Configuracao"))
        .setName(QStringLiteral("txtPeriodo")).setAlign(Align::Center).setFontSize(9);
    // The rule sits 1.5 above the band's bottom.
    b.addLine({0, AlturaCabecalhoPadrao - 1.5, w, 0});
    return b;
}

Band &RodapePadrao(Report &layout)
{
    const double w = LarguraUtil(layout);
    Band &b = layout.main.addBand(BandType::PageFooter, 8);
    b.addLine({0, 1, w, 0});
    b.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5}).setName(QStringLiteral("txtImpressao")).setFontSize(8);
    // Print date and time at the left, page number of total at the right.
    b.addSystem(SystemValue::PageNofM, {w - 50, 2, 50, 5}).setName(QStringLiteral("txtPagina")).setAlign(Align::Right).setFontSize(8);
    return b;
}

QVariant CampoCabecalhoColunas(const QString &campo, const QString &titulo, const QString &periodo,
                               const QStringList &colunas)
{
    const QString nome = campo.toUpper();
    if (nome == QLatin1String("TX_TITULO")) return titulo;
    if (nome == QLatin1String("TX_PERIODO")) return periodo;
    if (nome.startsWith(QLatin1String("TX_COLUNA_"))) {
        // "TX_COLUNA_" is 10 characters, so "TX_COLUNA_3" gives colunas[2]. An out-of-range or
        // non-numeric suffix gives an empty string, not an invalid value, so the field prints
        // blank.
        const int i = nome.mid(10).toInt();
        return i >= 1 && i <= colunas.size() ? QVariant(colunas[i - 1]) : QVariant(QString());
    }
    return QVariant();
}

int DiasAtraso(const QDate &vencimento)
{
    if (!vencimento.isValid()) return 0;
    // A due date five days past gives 5. A future date gives a negative count, which is clamped to
    // 0.
    return int(std::max<qint64>(0, vencimento.daysTo(Relogio::Hoje())));
}
