#pragma once
// Os direitos de acesso das ações.  Uma ação com código (abrir uma janela,
// imprimir boletos, baixar, reabrir, editar os leiautes guardados) confere os
// códigos do usuário onde ela roda, qualquer que seja a janela ou o menu de
// onde veio: o menu só esconde o item, a ação é que recusa.
//
//   if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
//
// Recusada, a ação avisa "Este usuário não tem acesso a esta opção." (uma
// vez) e não faz nada.  Sem o dtmSistema (ferramentas, testes sem login)
// tudo é permitido, como o TemAcesso permite um código fora do catálogo.
#include <QString>
#include <QStringList>

class DataSet;

namespace Direitos {

// "Este usuário não tem acesso a esta opção."
extern const QString MsgSemAcesso;

enum class Acao {
    ImprimirBoletos,            // os documentos de cobrança ("Impressão de Boletos")
    BaixarRecebimento,          // baixar um recebimento em aberto
    AlterarRecebimentoBaixado,  // reabrir ou mudar a baixa de um recebimento
    BaixarPagamento,            // baixar um pagamento em aberto
    AlterarPagamentoBaixado,    // reabrir ou mudar a baixa de um pagamento
    EditarLeiautes,             // mudar um leiaute guardado (o desenhista da visualização)
};

// Os códigos que a ação exige, na ordem em que são conferidos.
QStringList Codigos(Acao acao);

// Sem aviso: o usuário tem todos os códigos.
bool Tem(const QStringList &codigos);
bool Tem(Acao acao);

// Com aviso: o primeiro código que falta recusa a ação com MsgSemAcesso.
bool Permitir(const QStringList &codigos);
bool Permitir(Acao acao);
// Abrir a janela da classe (os códigos do seu menu e do seu item).
bool PermitirJanela(const QString &classe);

// A regra de gravação dos títulos (tblRecebimentos, tblPagamentos): uma
// gravação que baixa um título em aberto exige a baixa; uma que muda ou
// limpa a baixa de um título baixado exige a alteração de baixados.  Recusada,
// avisa e aborta a gravação (o registro continua em edição).
void ConferirGravacaoTitulo(DataSet &titulo, bool recebimento);

}  // namespace Direitos
