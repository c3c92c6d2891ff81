/*
 * Applies the settlement rule to raw field values: valorDe turns a null, text or numeric value
 * into Currency, TemBaixa tests date and amount, and MudancaDaGravacao compares what was held with
 * what is written.
 */
#include "BaixaTitulo.h"
#include "EscritaGuardada.h"
#include "money/Currency.h"

namespace BaixaTitulo {

namespace {
bool nulo(const QVariant &v) { return v.isNull() || !v.isValid(); }

Currency valorDe(const QVariant &v)
{
    if (nulo(v)) return Currency();
    // Text that Currency::fromString cannot read counts as zero, so on its own it never settles a
    // title.
    if (v.typeId() == QMetaType::QString) return Currency::fromString(v.toString()).value_or(Currency());
    return Currency::fromDouble(v.toDouble());
}
}  // namespace

bool TemBaixa(const QVariant &data, const QVariant &valor)
{
    return !nulo(data) || valorDe(valor) > Currency();
}

Mudanca MudancaDaGravacao(const QVariant &dataAntes, const QVariant &valorAntes, const QVariant &data,
                          const QVariant &valor)
{
    // Once a settlement was held, any difference in date or amount is AlteraBaixa, including
    // clearing both.
    if (TemBaixa(dataAntes, valorAntes)) {
        // the settlement held is kept as it was, or changed or cleared
        const bool mesma = EscritaGuardada::MesmoValor(data, dataAntes) && valorDe(valor) == valorDe(valorAntes);
        return mesma ? Mudanca::Nenhuma : Mudanca::AlteraBaixa;
    }
    return TemBaixa(data, valor) ? Mudanca::Baixa : Mudanca::Nenhuma;
}

}  // namespace BaixaTitulo
