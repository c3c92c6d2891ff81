#include "RegrasEdicao.h"
#include "Relogio.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"

namespace {

// Datasets whose key counter is not named after the table they write.
struct ContadorDiferente {
    const char *modulo;
    const char *dataset;
    const char *contador;
};
const ContadorDiferente ContadoresDiferentes[] = {
    {"TdtmMirelda", "tblAcoes", "CRM_ACAO"},
    {"TdtmMirelda", "tblAtendentes", "KSV_FUNCIONARIOS"},
    {"TdtmPelmora", "tblComprasPagamentos", "ORV_PAGAMENTOS"},
    {"TdtmPelmora", "tblOrdensCompraPagamentos", "ORV_PAGAMENTOS"},
    {"TdtmPelmora", "tblVendasRecebimentos", "ORV_RECEBIMENTOS"},
    {"TdtmPelmora", "tblPedidosRecebimentos", "ORV_RECEBIMENTOS"},
    {"TdtmPelmora", "tblClassesGrupos", "PLM_GRUPOS"},
    {"TdtmPelmora", "tblGrupos", "PLM_GRUPOS"},
    {"TdtmPelmora", "tblConsultas", "SHP_CONSULTAS"},
    {"TdtmPelmora", "tblConsultasProdutos", "SHP_CONSULTAS_PRODUTOS"},
    {"TdtmVistane", "tblNotas", "VSN_ORDENS"},
    {"TdtmVistane", "tblOrdensRecebimentos", "ORV_RECEBIMENTOS"},
    {"TdtmVistane", "tblNotasRecebimentos", "ORV_RECEBIMENTOS"},
    {"TdtmVistane", "tblContratosRecebimentos", "ORV_RECEBIMENTOS"},
    {"TdtmVistane", "tblClientesEquipamentos", "VSN_EQUIPAMENTOS"},
    {"TdtmVistane", "tblEquipamentos", "VSN_EQUIPAMENTOS"},
    {"TdtmTembrin", "tblObservacoes", "TBN_OBSERVACAO"},
    {"TdtmTembrin", "tblAreasAtendimento", "TBN_AREAS"},
};

constexpr int LarguraSituacao = 40;

bool vazio(const Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}
}

// ---- declaration ----------------------------------------------------------------

RegraEdicao &RegraEdicao::chave(const QString &campo, const QString &contador)
{
    m_chave = campo.toUpper();
    m_contador = contador;
    return *this;
}

RegraEdicao &RegraEdicao::carimbo(Carimbo tipo)
{
    m_carimbo = tipo;
    return *this;
}

RegraEdicao &RegraEdicao::padrao(const QString &campo, const QVariant &valor)
{
    m_padroes.push_back({campo, [valor](DataSet &) { return valor; }});
    return *this;
}

RegraEdicao &RegraEdicao::padrao(const QString &campo, std::function<QVariant(DataSet &)> valor)
{
    m_padroes.push_back({campo, std::move(valor)});
    return *this;
}

RegraEdicao &RegraEdicao::hoje(const QString &campo)
{
    m_padroes.push_back({campo, [](DataSet &) { return QVariant(Relogio::Hoje()); }});
    return *this;
}

RegraEdicao &RegraEdicao::agora(const QString &campo)
{
    m_padroes.push_back({campo, [](DataSet &) { return QVariant(Relogio::Agora()); }});
    return *this;
}

RegraEdicao &RegraEdicao::historico()
{
    m_historico = true;
    return *this;
}

RegraEdicao &RegraEdicao::salvaMestre(DataSet *mestre)
{
    m_salvaMestre = true;
    m_mestre = mestre;
    return *this;
}

RegraEdicao &RegraEdicao::numero(ModoNumero modo, const QString &campo, const QString &contador)
{
    m_numera = true;
    m_modoNumero = modo;
    m_campoNumero = campo;
    m_contadorNumero = contador;
    m_contadorNumeroDe = nullptr;
    return *this;
}

RegraEdicao &RegraEdicao::numero(ModoNumero modo, const QString &campo, std::function<QString(DataSet &)> contador)
{
    numero(modo, campo);
    m_contadorNumeroDe = std::move(contador);
    return *this;
}

RegraEdicao &RegraEdicao::numeroEnquantoVazio()
{
    m_momentoNumero = MomentoNumero::EnquantoVazio;
    return *this;
}

RegraEdicao &RegraEdicao::situacoes(const QMap<QString, QString> &textos, const QString &campoTexto,
                                    const QString &campoSituacao)
{
    m_situacoes.push_back({campoTexto, campoSituacao, textos});
    return *this;
}

// ---- installation ----------------------------------------------------------------

RegrasEdicao::RegrasEdicao(const QString &modulo, Connection &conexao, std::function<int()> idUsuario)
    : m_modulo(modulo), m_conexao(conexao), m_idUsuario(std::move(idUsuario)),
      m_ultimoNumero(std::make_shared<QString>())
{
}

QString RegrasEdicao::ContadorChave(const QString &modulo, const QString &dataset)
{
    for (const ContadorDiferente &c : ContadoresDiferentes)
        if (modulo == QLatin1String(c.modulo) && dataset == QLatin1String(c.dataset))
            return QString::fromLatin1(c.contador);
    return {};
}

void RegrasEdicao::aplicar(DataSet &ds, const RegraEdicao &regra)
{
    Connection *conexao = &m_conexao;
    std::function<int()> usuario = m_idUsuario;

    // before insert: save a master that is still being inserted
    if (regra.m_salvaMestre) {
        DataSet *fixo = regra.m_mestre;
        ds.addBeforeInsertRule([fixo](DataSet &d) {
            DataSet *mestre = fixo ? fixo : d.masterSource();
            if (!mestre || mestre->state() != DataSetState::Insert) return;
            if (!mestre->post()) Abort();
            mestre->edit();
        });
    }

    // after insert: key (and the stamps of before post)
    QString contador = regra.m_contador;
    if (contador.isEmpty()) contador = ContadorChave(m_modulo, ds.objectName());
    if (contador.isEmpty()) contador = ds.updateTable();
    AplicarChaveCarimbo(ds, {regra.m_chave, contador, regra.m_carimbo}, m_conexao, usuario);

    // after insert: the master's link columns, the defaults, the history time
    const std::vector<RegraEdicao::Padrao> padroes = regra.m_padroes;
    const bool historico = regra.m_historico;
    ds.addAfterInsertRule([padroes, historico](DataSet &d) {
        if (DataSet *mestre = d.masterSource(); mestre && mestre->isActive()) {
            const QMap<QString, QString> &links = d.masterLinks();
            for (auto it = links.begin(); it != links.end(); ++it) {
                Field *f = d.findField(it.key());
                if (f && !f->isCalculated() && f->isNull()) f->setValue(mestre->fieldByName(it.value()).value());
            }
        }
        for (const RegraEdicao::Padrao &p : padroes) d.fieldByName(p.campo).setValue(p.valor(d));
        if (historico) {
            const QDateTime agora = Relogio::Agora();
            d.fieldByName(QStringLiteral("DT_HISTORICO")).setAsDate(agora.date());
            d.fieldByName(QStringLiteral("HR_HISTORICO")).setAsString(agora.time().toString(QStringLiteral("hh:mm")));
        }
    });

    // before post: the document number (the stamps' rule was added first, so
    // the number is drawn after them; neither depends on the other)
    if (regra.m_numera) {
        const QString campo = regra.m_campoNumero;
        const QString contadorFixo = regra.m_contadorNumero.isEmpty() ? ds.updateTable() : regra.m_contadorNumero;
        const std::function<QString(DataSet &)> contadorDe = regra.m_contadorNumeroDe;
        const ModoNumero modo = regra.m_modoNumero;
        const MomentoNumero momento = regra.m_momentoNumero;
        std::shared_ptr<QString> ultimo = m_ultimoNumero;
        ds.addBeforePostRule([=](DataSet &d) {
            Field &codigo = d.fieldByName(campo);
            if (momento == MomentoNumero::PrimeiroPost && d.state() != DataSetState::Insert) return;
            if (momento == MomentoNumero::EnquantoVazio && !vazio(codigo)) return;
            const QString nome = contadorDe ? contadorDe(d) : contadorFixo;
            bool numerado = true;
            const QString numero = Chaves::GerarNumeracao(*conexao, nome, usuario ? usuario() : 0, &numerado);
            if (!numerado) Abort();
            *ultimo = numero;
            switch (modo) {
            case ModoNumero::Sobrescrever:
                if (!numero.isEmpty()) codigo.setAsString(numero);
                break;
            case ModoNumero::Preencher:
                if (!numero.isEmpty() && vazio(codigo)) codigo.setAsString(numero);
                break;
            case ModoNumero::Sempre:
                codigo.setAsString(numero);
                break;
            }
        });
    }

    // calculated fields: status texts
    if (!regra.m_situacoes.empty()) {
        for (const RegraEdicao::Situacao &s : regra.m_situacoes)
            if (!ds.findField(s.campoTexto))
                ds.addCalculatedField(s.campoTexto, QMetaType(QMetaType::QString), LarguraSituacao);
        const std::vector<RegraEdicao::Situacao> situacoes = regra.m_situacoes;
        ds.addCalcFieldsRule([situacoes](DataSet &d) {
            for (const RegraEdicao::Situacao &s : situacoes)
                d.fieldByName(s.campoTexto).setAsString(s.textos.value(d.fieldByName(s.campoSituacao).asString()));
        });
    }
}
