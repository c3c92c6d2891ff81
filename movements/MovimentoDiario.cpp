#include "MovimentoDiario.h"
#include "ExclusaoTitulos.h"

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
QString f(const char *nome) { return QString::fromLatin1(nome); }
}  // namespace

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

bool ReabrirTitulo(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos)
{
    if (!visao.isActive() || visao.isEmpty()) return false;
    const QVariant id = visao.fieldByName(chave).value();
    const bool pagamento = chave == QLatin1String("ID_PAGAMENTO");
    // what the day's list shows of the title: account, date, amount, stamp...
    QList<QPair<QString, QVariant>> vistos;
    for (int i = 0; i < visao.fieldCount(); ++i)
        if (visao.field(i).isWritable()) vistos.append({visao.field(i).name(), visao.field(i).value()});
    titulos.setFiltered(false);
    if (titulos.isActive()) titulos.refresh();
    else titulos.open();

    // ...is what the title must still hold, read inside the transaction
    // that reopens it; otherwise another user's settlement stays
    EscritaGuardada g(*titulos.connection());
    const bool achado = titulos.locate(chave, id);
    const QString numero = visao.fieldByName(f(pagamento ? "CD_CREDITO" : "CD_DEBITO")).asString().trimmed();
    const QString descricao = visao.fieldByName(f("TX_DESCRICAO")).asString().trimmed();
    const QString nome = (pagamento ? QStringLiteral("o pagamento ") : QStringLiteral("o recebimento "))
                         + (numero.isEmpty() ? id.toString() : numero)
                         + (descricao.isEmpty() ? QString() : QStringLiteral(" (") + descricao + u')');
    if (!achado || !titulos.refreshRecord()) {
        g.Alterada(nome);
    } else {
        for (const auto &[coluna, visto] : vistos)
            if (!EscritaGuardada::MesmoValor(titulos.fieldByName(coluna).value(), visto)) {
                g.Alterada(nome);
                break;
            }
    }
    if (g.Ativa()) {
        if (!titulos.edit()) {
            g.Falhou(nome);
        } else {
            for (const QString &c : campos) titulos.fieldByName(c).clear();
            if (!titulos.post()) g.Falhou(nome);
        }
    }
    if (!g.Confirmar()) {
        if (titulos.isEditing()) titulos.cancel();
        titulos.refresh();
        Dialogs::warning(QStringLiteral("O título não foi reaberto: ") + g.Motivo() + u'.');
    }
    return true;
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

bool ExcluirTransferencia(DataSet &visao, DataSet &t)
{
    if (!visao.isActive() || visao.isEmpty()) return false;
    const QVariant id = visao.fieldByName(f("ID_TRANSFERENCIA")).value();
    // deleted only while it is what the day's list shows: changed or deleted
    // by another user since, it is left alone
    const Field *carimbo = visao.findField(f("DT_ATUALIZACAO"));
    const QVariant visto = carimbo ? carimbo->value() : QVariant();
    t.setFiltered(false);
    if (t.isActive()) t.refresh();
    else t.open();
    if (!t.locate(f("ID_TRANSFERENCIA"), id)
        || (carimbo && t.fieldByName(f("DT_ATUALIZACAO")).value() != visto)) {
        InformarAlteradoPorOutro(*t.connection(), QStringLiteral("ORV_TRANSFERENCIAS"));
        return true; // the list is read again
    }
    t.deleteRecord();
    return true;
}

void EncerrarDia(DataSet &dia)
{
    if (!dia.isActive() || dia.isEmpty()) return;
    if (dia.fieldByName(f("TP_SITUACAO")).asString() == QLatin1String("F")) return;
    if (!Dialogs::confirm(QStringLiteral("O MOVIMENTO do dia ")
                          + dia.fieldByName(f("DT_MOVIMENTO")).asDate().toString(QStringLiteral("dd/MM/yyyy"))
                          + QStringLiteral(" será FECHADO. Confirma?")))
        return;
    EditarDia(dia);
    dia.fieldByName(f("TP_SITUACAO")).setValue(QStringLiteral("F"));
    dia.post();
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
