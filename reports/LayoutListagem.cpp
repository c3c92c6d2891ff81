#include "LayoutListagem.h"

namespace Listagem {

bool FormatoNumerico(const QString &formato)
{
    return formato.contains(QLatin1Char('0')) && !formato.contains(QLatin1Char('/'));
}

std::vector<double> Posicoes(const std::vector<double> &larguras, double espaco)
{
    std::vector<double> x;
    double p = 0;
    for (double w : larguras) {
        x.push_back(p);
        p += w + espaco;
    }
    return x;
}

namespace {

Item &Valor(Band &b, const Coluna &c, double y, double h, double fonte)
{
    Item &it = c.campo.startsWith(QLatin1Char('='))
                   ? b.addExpression(c.campo.mid(1), {c.x, y, c.w, h})
                   : b.addField(c.campo, {c.x, y, c.w, h});
    it.setFontSize(fonte);
    if (!c.formato.isEmpty()) it.setFormat(c.formato);
    if (c.direita || FormatoNumerico(c.formato)) it.setAlign(Align::Right);
    return it;
}

void Somas(Band &b, const std::vector<Soma> &somas, const QString &grupo, double y, double fonte)
{
    for (const Soma &s : somas) {
        Item &it = s.campo.isEmpty() ? b.addCount({s.x, y, s.w, 5}, grupo) : b.addSum(s.campo, {s.x, y, s.w, 5}, grupo);
        it.setAlign(Align::Right).setBold().setFontSize(fonte);
        if (!s.formato.isEmpty()) it.setFormat(s.formato);
    }
}

} // namespace

Report Montar(const Definicao &d)
{
    Report r(d.nome);
    r.paper = Paper::a4(d.orientacao);
    r.main.pipeline = d.pipeline;
    const double w = LarguraUtil(r);
    const QString grupo = QStringLiteral("Grupo");
    const QString subGrupo = QStringLiteral("SubGrupo");
    if (!d.campoGrupo.isEmpty()) r.main.addGroup(grupo, d.campoGrupo, d.novaPaginaPorGrupo);
    if (!d.campoSubGrupo.isEmpty()) r.main.addGroup(subGrupo, d.campoSubGrupo);

    Band &cabecalho = CabecalhoPadrao(r, d.rotulo);
    double y = AlturaCabecalhoPadrao;
    const bool titulosNoGrupo = !d.campoCabecalhoGrupo.isEmpty();
    auto titulos = [&](Band &b, double yt) {
        for (const Coluna &c : d.colunas) {
            Item &it = b.addLabel(c.titulo, {c.x, yt, c.w, 5}).setBold().setFontSize(d.fonte);
            if (c.direita || FormatoNumerico(c.formato)) it.setAlign(Align::Right);
        }
        b.addLine({0, yt + 5.5, w, 0});
    };
    if (!titulosNoGrupo) {
        titulos(cabecalho, y);
        cabecalho.height = y + 6.5;
    }
    if (titulosNoGrupo) {
        Band &gh = r.main.addBand(BandType::GroupHeader, 13, grupo);
        Item &cab = d.campoCabecalhoGrupo.startsWith(QLatin1Char('='))
                        ? gh.addExpression(d.campoCabecalhoGrupo.mid(1), {0, 1, w, 5})
                        : gh.addField(d.campoCabecalhoGrupo, {0, 1, w, 5});
        cab.setName(QStringLiteral("txtGrupo")).setBold().setFontSize(d.fonte + 1);
        titulos(gh, 6.5);
    }

    Band &detalhe = r.main.addBand(BandType::Detail, d.alturaLinha);
    for (const Coluna &c : d.colunas) Valor(detalhe, c, 0, d.alturaLinha, d.fonte);
    if (d.somenteRodapeGrupo) detalhe.visible = false;

    if (!d.campoGrupo.isEmpty() && (!d.somasGrupo.empty() || !d.rodapeGrupo.empty())) {
        Band &rg = r.main.addBand(BandType::GroupFooter, d.somenteRodapeGrupo ? d.alturaLinha : 7, grupo);
        const double yr = d.somenteRodapeGrupo ? 0 : 1;
        if (!d.somenteRodapeGrupo) {
            rg.addLine({d.xRotulo, 0.5, w - d.xRotulo, 0});
            rg.addLabel(d.rotuloSubtotal, {d.xRotulo, yr, 40, 5}).setBold().setFontSize(d.fonte);
        }
        for (const Coluna &c : d.rodapeGrupo) Valor(rg, c, yr, d.alturaLinha, d.fonte);
        Somas(rg, d.somasGrupo, grupo, yr, d.fonte);
    }

    Band &total = r.main.addBand(BandType::Summary, d.rotuloContagemGrupos.isEmpty() ? 8 : 13);
    total.addLine({0, 0.5, w, 0});
    total.addLabel(d.rotuloTotal, {d.xRotulo, 2, 40, 5}).setName(QStringLiteral("lblTotal")).setBold().setFontSize(d.fonte + 1);
    Somas(total, d.somasTotal, QString(), 2, d.fonte + 1);
    if (!d.rotuloContagemGrupos.isEmpty()) {
        total.addLabel(d.rotuloContagemGrupos, {d.xRotulo, 7, 40, 5}).setBold().setFontSize(d.fonte + 1);
        const QString sobre = !d.campoSubGrupo.isEmpty() ? subGrupo : !d.campoGrupo.isEmpty() ? grupo : QString();
        total.addCount({d.xContagemGrupos, 7, 25, 5}).setAccumulateOn(sobre).setFormat(QStringLiteral("#,0;-#,0"))
            .setAlign(Align::Right).setBold().setFontSize(d.fonte + 1);
    }
    RodapePadrao(r);
    return r;
}

} // namespace Listagem

QString EscaparLike(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 2);
    for (QChar ch : texto) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) r += QLatin1Char('\\');
        r += ch;
    }
    return r;
}
