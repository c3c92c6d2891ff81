#include "MovimentoDiario.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "ExclusaoTitulos.h"
#include "ListaCompartilhada.h"

#include "EscritaGuardada.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"

#include <QDate>
#include <QDialog>
#include <QPalette>
#include <QPointer>

namespace MovimentoDiario {

namespace {
using Atalhos::f;
}  // namespace

bool MesmaConta(const QVariant &valor, const QVariant &conta)
{
    if (valor.isNull() || conta.isNull()) return valor.isNull() && conta.isNull();
    return valor.toInt() == conta.toInt();
}

void AtualizarVisao(DataSet &visao)
{
    if (visao.isActive()) visao.refresh();
    else visao.open();
}

void EditarDia(DataSet &dia)
{
    if (!dia.isEditing()) dia.edit();
}

void ReativarNoMesmoDia(DataSet &dia, const std::function<void()> &reler)
{
    if (dia.isEditing()) {
        Cursor::setNormal();
        return;
    }
    const QString chave = QStringLiteral("ID_MOVIMENTO");
    const QVariant id = dia.isActive() ? dia.fieldByName(chave).value() : QVariant();
    reler();
    if (!id.isNull() && dia.isActive()) dia.locate(chave, id);
}

void GravarInclusao(DataSet &dia)
{
    if (dia.state() != DataSetState::Insert) return;
    if (!dia.post()) Abort();
    dia.edit();
}

void GravarTotais(DataSet &dia)
{
    if (!dia.isEditing()) return;
    if (dia.state() == DataSetState::Edit && !dia.modified()) dia.cancel();
    else if (!dia.post() && dia.isEditing()) dia.cancel();
}

bool ReabrirTitulo(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos, const DataSet &dia)
{
    if (!visao.isActive() || visao.isEmpty()) return false;
    const bool pagamento = chave == QLatin1String("ID_PAGAMENTO");
    // reopening undoes a settlement: the right to change settled titles
    if (!Direitos::Permitir(pagamento ? Direitos::Acao::AlterarPagamentoBaixado
                                      : Direitos::Acao::AlterarRecebimentoBaixado))
        return false;
    const QString numero = visao.fieldByName(f(pagamento ? "CD_CREDITO" : "CD_DEBITO")).asString().trimmed();
    const QString descricao = visao.fieldByName(f("TX_DESCRICAO")).asString().trimmed();
    const QVariant id = visao.fieldByName(chave).value();
    const QString nome = (pagamento ? QStringLiteral("o pagamento ") : QStringLiteral("o recebimento "))
                         + (numero.isEmpty() ? id.toString() : numero)
                         + (descricao.isEmpty() ? QString() : QStringLiteral(" (") + descricao + u')');
    // what the day's list shows of the title (account, date, amount,
    // stamp...) is what the title must still hold, read and locked inside
    // the transaction that reopens it; otherwise another user's settlement
    // stays
    const EscritaGuardada::LinhaVista vista = EscritaGuardada::Vista(
        visao, pagamento ? QStringLiteral("ORV_PAGAMENTOS") : QStringLiteral("ORV_RECEBIMENTOS"), chave, nome);
    // the title is read by its key, not sought in the whole list; the list
    // is given back as it was found
    ListaCompartilhada lista(titulos);
    const bool achado = AbrirTituloPelaChave(titulos, chave, id);
    EscritaGuardada g(*titulos.connection());
    if (ConferirDiaAberto(g, dia) && g.Conferir(vista)) {
        if (!achado || !titulos.refreshRecord() || !titulos.edit()) {
            g.Falhou(nome);
        } else {
            for (const QString &c : campos) titulos.fieldByName(c).clear();
            if (!titulos.post()) g.Falhou(nome);
        }
    }
    if (!g.Confirmar()) {
        if (titulos.isEditing()) titulos.cancel();
        Dialogs::warning(QStringLiteral("O título não foi reaberto: ") + g.Motivo() + u'.');
    }
    return true;
}

bool AbrirTituloPelaChave(DataSet &titulos, const QString &chave, const QVariant &id)
{
    if (titulos.isEditing()) titulos.cancel();
    titulos.close();
    titulos.setFiltered(false);
    titulos.clearParams();
    titulos.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID").arg(titulos.updateTable(), chave));
    titulos.setParam(QStringLiteral("ID"), id);
    return titulos.open() && !titulos.isEmpty();
}

const QStringList &CamposBaixaRecebimento()
{
    static const QStringList campos{f("VL_RECEBIMENTO"),   f("DT_RECEBIMENTO"),   f("ID_TIPORECEBIMENTO"),
                                    f("ID_FORMA_CREDITO"), f("ID_CONTA_CREDITO"), f("DT_CREDITO")};
    return campos;
}

const QStringList &CamposBaixaPagamento()
{
    static const QStringList campos{f("VL_PAGAMENTO"),    f("DT_PAGAMENTO"),    f("ID_TIPOPAGAMENTO"),
                                    f("ID_FORMA_DEBITO"), f("ID_CONTA_DEBITO"), f("DT_DEBITO")};
    return campos;
}

bool IncluirTransferencia(DataSet &t, const std::function<QDialog *()> &dialogo)
{
    if (!t.isActive() && !t.open()) return false;
    t.setFiltered(false);
    if (!t.append()) return false;
    {
        QPointer<QDialog> janela = dialogo();
        janela->exec();
        delete janela.data();
    }
    if (t.isEditing()) t.cancel();
    return true;
}

QString NomeTransferencia(const DataSet &visao)
{
    const QString descricao = visao.fieldByName(f("TX_DESCRICAO")).asString().trimmed();
    return QStringLiteral("a transferência de ") + visao.fieldByName(f("VL_TRANSFERENCIA")).asCurrency().toString(2)
           + (descricao.isEmpty() ? QString() : QStringLiteral(" (") + descricao + u')');
}

bool ExcluirTransferencia(DataSet &visao, DataSet &t, const DataSet &dia)
{
    if (!visao.isActive() || visao.isEmpty()) return false;
    // deleted only while it is, in the database and inside the transaction
    // that deletes it, what the day's list shows (accounts, date, amount,
    // description, form, stamp): changed or deleted by another user since,
    // it is left alone and named
    const EscritaGuardada::LinhaVista vista = EscritaGuardada::Vista(
        visao, QStringLiteral("ORV_TRANSFERENCIAS"), f("ID_TRANSFERENCIA"), NomeTransferencia(visao));
    EscritaGuardada g(*t.connection());
    QVariantList atual;
    if (ConferirDiaAberto(g, dia) && g.Conferir(vista, {f("ID_CHEQUE")}, &atual) && !atual.last().isNull()) {
        // a transfer a cheque of ours pays goes with the cheque, from the cheque book
        const auto cheque = g.Ler(QStringLiteral("SELECT CD_CHEQUE FROM ORV_CHEQUES WHERE ID_CHEQUE = ?"), {atual.last()},
                                  vista.nome);
        if (g.Ativa())
            g.Recusar(vista.nome, QStringLiteral("é paga pelo cheque ")
                                      + (cheque ? cheque->at(0).toString().trimmed() : atual.last().toString()));
    }
    g.Executar(QStringLiteral("DELETE FROM ORV_TRANSFERENCIAS WHERE ID_TRANSFERENCIA = ?"), {vista.chave}, vista.nome);
    if (!g.Confirmar()) Dialogs::warning(QStringLiteral("A transferência não foi apagada: ") + g.Motivo() + u'.');
    // the shared list follows the database either way
    t.setFiltered(false);
    if (t.isActive()) t.refresh();
    return true;
}

void EncerrarDia(DataSet &dia, const std::function<void()> &calcular)
{
    if (!dia.isActive() || dia.isEmpty()) return;
    if (dia.fieldByName(f("TP_SITUACAO")).asString() == QLatin1String("F")) return;
    const QString data = dia.fieldByName(f("DT_MOVIMENTO")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (!Dialogs::confirm(QStringLiteral("O MOVIMENTO do dia ") + data + QStringLiteral(" será FECHADO. Confirma?")))
        return;
    // the totals are worked out again from the rows as they stand, inside
    // the transaction that closes the sheet and writes the account's balance
    const bool editando = dia.isEditing();
    const QVariant situacao = dia.fieldByName(f("TP_SITUACAO")).value();
    EscritaGuardada g(*dia.connection());
    calcular();
    if (g.Ativa()) {
        EditarDia(dia);
        dia.fieldByName(f("TP_SITUACAO")).setValue(QStringLiteral("F"));
        if (!dia.post()) g.Falhou(QStringLiteral("o movimento do dia ") + data);
    }
    if (!g.Confirmar()) {
        // nothing was written: the sheet is left as it was, still open
        if (dia.isEditing()) {
            if (editando) dia.fieldByName(f("TP_SITUACAO")).setValue(situacao);
            else dia.cancel();
        }
        Dialogs::warning(QStringLiteral("O MOVIMENTO do dia ") + data + QStringLiteral(" não foi fechado: ") + g.Motivo()
                         + u'.');
    }
}

QString NomeDia(const DataSet &dia)
{
    const QDate data = dia.isActive() ? dia.fieldByName(f("DT_MOVIMENTO")).asDate() : QDate();
    return QStringLiteral("o movimento do dia ") + data.toString(QStringLiteral("dd/MM/yyyy"));
}

bool ConferirDiaAberto(EscritaGuardada &g, const DataSet &dia)
{
    if (!g.Ativa()) return false;
    const QString nome = NomeDia(dia);
    const QVariant id = dia.isActive() ? dia.fieldByName(f("ID_MOVIMENTO")).value() : QVariant();
    if (id.isNull() || dia.state() == DataSetState::Insert) return g.Recusar(nome, QStringLiteral("não foi gravado"));
    const auto lida = g.Ler(QStringLiteral("SELECT TP_SITUACAO FROM %1 WHERE ID_MOVIMENTO = ? WITH LOCK").arg(dia.updateTable()),
                            {id}, nome);
    if (!g.Ativa()) return false;
    if (!lida) return g.Alterada(nome);
    if (lida->at(0).toString().trimmed() == QLatin1String("F")) return g.Recusar(nome, QStringLiteral("está fechado"));
    return true;
}

void ColorirValores(DataSet &d, const QList<QPair<DBCurrencyEdit *, const char *>> &valores)
{
    if (!d.isActive()) return;
    for (const auto &[e, campo] : valores) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, d.fieldByName(f(campo)).asCurrency() < Currency() ? Qt::red : Qt::blue);
        e->setPalette(p);
    }
}

void Cabecalho(Report &r, double w, const QString &titulo, const QString &pipelineDia)
{
    Band &cab = r.main.addBand(BandType::PageHeader, 22);
    cab.addField(f("TX_NOME"), {0, 0, w, 6}, QStringLiteral("Empresa")).setBold().setFontSize(11);
    cab.addLabel(titulo, {0, 7, w, 6}).setAlign(Align::Center).setBold().setFontSize(12);
    cab.addLabel(QStringLiteral("Data:"), {0, 14, 12, 5}).setBold().setFontSize(9);
    cab.addField(f("DT_MOVIMENTO"), {13, 14, 30, 5}, pipelineDia).setFormat(QStringLiteral("dd/mm/yyyy")).setFontSize(9);
    cab.addLine({0, 20, w, 0});
}

void Lista(Band &det, double w, double y, const QString &pipeline, const QString &titulo,
           std::initializer_list<Coluna> colunas, const char *campoTotal, const QString &rotuloTotal)
{
    const QString dinheiro = QStringLiteral("#,0.00;-#,0.00");
    Section &s = det.addSubReport(pipeline, {0, y, w, 10});
    Band &t = s.addBand(BandType::Title, 12);
    t.addLabel(titulo, {0, 1, 80, 5}).setBold().setFontSize(10);
    for (const Coluna &c : colunas)
        t.addLabel(QString::fromUtf8(c.titulo), {c.x, 7, c.largura, 4.5})
            .setBold().setFontSize(8).setAlign(c.valor ? Align::Right : Align::Left);
    t.addLine({0, 11.5, w, 0});
    Band &d = s.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas) {
        Item &it = d.addField(f(c.campo), {c.x, 0, c.largura, 4.5}).setFontSize(8);
        if (c.valor) it.setFormat(dinheiro).setAlign(Align::Right);
    }
    Band &soma = s.addBand(BandType::Summary, 7);
    soma.addLine({w - 90, 0.5, 90, 0});
    soma.addLabel(rotuloTotal, {w - 130, 1.5, 90, 5}).setBold().setFontSize(8).setAlign(Align::Right);
    soma.addSum(f(campoTotal), {w - 40, 1.5, 40, 5}).setFormat(dinheiro).setAlign(Align::Right).setBold().setFontSize(8);
}

void Rodape(Report &r, double w)
{
    Band &rodape = r.main.addBand(BandType::PageFooter, 8);
    rodape.addLine({0, 1, w, 0});
    rodape.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5}, QStringLiteral("dd/mm/yyyy hh:nn")).setFontSize(8);
    rodape.addSystem(SystemValue::PageNofM, {w - 60, 2, 60, 5}).setAlign(Align::Right).setFontSize(8);
}

QList<DataPipeline *> Pipelines(std::vector<std::unique_ptr<DataPipeline>> &guarda, const QString &nomeDia,
                                DataSet &dia, const QList<QPair<QString, DataSet *>> &visoes)
{
    guarda.clear();
    guarda.push_back(std::make_unique<DataSetPipeline>(nomeDia, &dia, DataSetPipeline::Mode::CurrentRow));
    for (const auto &[nome, visao] : visoes) guarda.push_back(std::make_unique<DataSetPipeline>(nome, visao));
    QList<DataPipeline *> lista;
    for (auto &p : guarda) lista << p.get();
    return lista;
}

}  // namespace MovimentoDiario
