#pragma once
// Quando um título (pagamento ou recebimento) tem baixa.  Um título tem baixa
// quando guarda a data em que foi pago (DT_PAGAMENTO, DT_RECEBIMENTO) ou um
// valor pago acima de zero (VL_PAGAMENTO, VL_RECEBIMENTO), um ou outro.  A
// mesma regra diz a situação de um pagamento ("B" com baixa, "A" sem ela),
// o que uma gravação faz com a baixa (baixa, muda ou limpa) e, por isso,
// que direito ela exige, qualquer que seja o caminho da gravação: a janela,
// uma importação, uma atualização por chave.
#include <QVariant>

namespace BaixaTitulo {

// A data e o valor pago de um título guardam uma baixa.
bool TemBaixa(const QVariant &data, const QVariant &valor);

// O que uma gravação faz com a baixa do título.
enum class Mudanca {
    Nenhuma,      // nem baixa nem muda a baixa (um título em aberto continua em aberto)
    Baixa,        // um título sem baixa passa a ter
    AlteraBaixa,  // a baixa que o título tinha muda ou é limpa (reaberto)
};

// De (dataAntes, valorAntes), o que o título guardava, para (data, valor),
// o que a gravação escreve; um título incluído não guardava nada.
Mudanca MudancaDaGravacao(const QVariant &dataAntes, const QVariant &valorAntes, const QVariant &data,
                          const QVariant &valor);

}  // namespace BaixaTitulo
