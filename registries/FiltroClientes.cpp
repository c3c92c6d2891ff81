#include "FiltroClientes.h"
#include "db/Like.h"
#include "money/TypedNumber.h"

namespace {

// A typed whole number within [menor, maior]; empty text is "not given".
bool lerInteiro(const QString &texto, int menor, int maior, int *valor)
{
    const TypedNumber n = readTypedNumber(texto, 0);
    if (!n.ok() || !n.value) return false;
    const qint64 v = n.value->raw() / 10000;
    if (v < menor || v > maior) return false;
    *valor = int(v);
    return true;
}


} // namespace

bool ValidarFiltroClientes(const FiltroClientes &f, QString *mensagem)
{
    int v = 0;
    const struct { const QString &texto; int maior; const char *nome; } campos[] = {
        {f.diaInicio, 31, "Dia Inicio"}, {f.diaTermino, 31, "Dia Término"}, {f.mes, 12, "Mês Nascimento"}};
    for (const auto &c : campos) {
        if (c.texto.trimmed().isEmpty()) continue;
        if (!lerInteiro(c.texto, 1, c.maior, &v)) {
            if (mensagem)
                *mensagem = QStringLiteral("O campo \"%1\" deve conter um número inteiro de 1 a %2.")
                                .arg(QString::fromUtf8(c.nome))
                                .arg(c.maior);
            return false;
        }
    }
    return true;
}

ClausulasFiltro ClausulasClientes(const FiltroClientes &f, const QString &prefixo)
{
    ClausulasFiltro r;
    const QString t = QStringLiteral("ORV_CLIENTES.");
    auto parametro = [&](const char *nome, const QVariant &valor) {
        const QString p = prefixo + QLatin1String(nome);
        r.valores.insert(p, valor);
        return QLatin1Char(':') + p;
    };

    if (f.situacao == u"Ativos" || f.situacao == u"Inativos" || f.situacao == u"Bloqueados")
        r.sql += QStringLiteral(" AND %1TP_SITUACAO = '%2'").arg(t, f.situacao.left(1));

    const struct { const QString &texto; const char *coluna; const char *nome; } contem[] = {
        {f.nome, "TX_NOME", "NOME"},          {f.endereco, "TX_ENDERECO", "ENDERECO"},
        {f.telefone, "TX_TELEFONE", "TELEFONE"}, {f.bairro, "TX_BAIRRO", "BAIRRO"},
        {f.cidade, "TX_CIDADE", "CIDADE"}};
    for (const auto &c : contem) {
        if (c.texto.isEmpty()) continue;
        r.sql += QStringLiteral(" AND %1%2 COLLATE UNICODE_CI_AI LIKE '%' || %3 || '%' ESCAPE '\\'")
                     .arg(t, QLatin1String(c.coluna), parametro(c.nome, EscaparLike(c.texto)));
    }
    if (!f.estado.isEmpty())
        r.sql += QStringLiteral(" AND %1TX_ESTADO COLLATE UNICODE_CI_AI = %2").arg(t, parametro("ESTADO", f.estado));

    int v = 0;
    if (lerInteiro(f.diaInicio, 1, 31, &v))
        r.sql += QStringLiteral(" AND EXTRACT(DAY FROM %1DT_NASCIMENTO) >= %2").arg(t, parametro("DIA_INICIO", v));
    if (lerInteiro(f.diaTermino, 1, 31, &v))
        r.sql += QStringLiteral(" AND EXTRACT(DAY FROM %1DT_NASCIMENTO) <= %2").arg(t, parametro("DIA_TERMINO", v));
    if (lerInteiro(f.mes, 1, 12, &v)) {
        r.sql += QStringLiteral(" AND EXTRACT(MONTH FROM %1DT_NASCIMENTO) = %2").arg(t, parametro("MES", v));
        r.porNascimento = true;
    }

    const struct { const QVariant &chave; const char *coluna; } chaves[] = {
        {f.idPerfil, "ID_PERFIL"}, {f.idVendedor, "ID_VENDEDOR"},
        {f.idCentroCusto, "ID_CENTROCUSTO"}, {f.idSegmento, "ID_SEGMENTO"}};
    for (const auto &c : chaves)
        if (!c.chave.isNull() && c.chave.isValid())
            r.sql += QStringLiteral(" AND %1%2 = %3").arg(t, QLatin1String(c.coluna), parametro(c.coluna, c.chave));

    if (f.vendaInicio.isValid() && f.vendaFim.isValid())
        r.sql += QStringLiteral(" AND %1ID_CLIENTE IN (SELECT ID_CLIENTE FROM PLM_CLIENTES_MOVIMENTO WHERE "
                                "DT_VENDA >= %2 AND DT_VENDA <= %3)")
                     .arg(t, parametro("VENDA_INICIO", f.vendaInicio), parametro("VENDA_FIM", f.vendaFim));
    return r;
}

QString SqlSelecaoClientes(const ClausulasFiltro &c)
{
    QString sql = QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE 1=1") + c.sql;
    if (c.porNascimento) sql += QStringLiteral(" ORDER BY DT_NASCIMENTO");
    return sql;
}
