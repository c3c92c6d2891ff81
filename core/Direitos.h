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
#include "BaixaTitulo.h"
#include <QString>
#include <QStringList>
#include <optional>

class DataSet;
enum class WriteKind;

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
// limpa a baixa de um título baixado exige a alteração de baixados.  Se o
// título tem baixa é a regra de BaixaTitulo (uma data ou um valor pago), a
// mesma da sua situação.  Recusada, avisa e aborta a gravação (o registro
// continua em edição).
void ConferirGravacaoTitulo(DataSet &titulo, bool recebimento);
// A mesma regra, sem abortar: falso (avisado) quando recusada.
bool PermitirGravacaoTitulo(DataSet &titulo, bool recebimento);
// A ação que uma mudança na baixa de um título exige; nenhuma quando a
// gravação não baixa nem muda a baixa.  Para as gravações por chave (um
// UPDATE de VL_PAGAMENTO), que leem o que o título guarda e o comparam com o
// que escrevem.
std::optional<Acao> AcaoDaBaixa(BaixaTitulo::Mudanca mudanca, bool recebimento);

// Os cadastros (clientes, fornecedores, plano de contas, centros de custo,
// formas, tipos e prazos de pagamento e recebimento, tipos de documentos,
// contas bancárias e de caixa, tabelas de códigos): incluir, alterar ou
// apagar uma linha exige os códigos da janela do cadastro (o do menu e o do
// item) e, nos cadastros que os têm, o código do botão ("Adicionar",
// "Modificar", "Apagar") da edição em uso.  Vale para toda gravação, de
// qualquer janela, pesquisa, ferramenta ou importação.
enum class Operacao { Incluir, Alterar, Apagar };
// A tabela (ORV_CLIENTES) é de cadastro.
bool ECadastro(const QString &tabela);
// Os códigos que a operação exige na tabela; vazio para outras tabelas.
QStringList CodigosCadastro(const QString &tabela, Operacao operacao);
// Os códigos dos botões Adicionar, Modificar e Apagar da janela do cadastro,
// na edição em uso (vazios quando a edição não os tem).
QStringList CodigosBotoesCadastro(const QString &tabela);
// Com aviso, como Permitir.
bool PermitirCadastro(const QString &tabela, Operacao operacao);

// A conferência de toda gravação de DataSet (DataSet::setWriteCheck): os
// cadastros pela tabela e a operação; os títulos pela regra de gravação dos
// títulos.  Uma alteração que só muda colunas que o próprio sistema mantém
// (os totais de compras do cliente, as marcas de seleção) não é alteração
// do cadastro.
bool PermitirGravacao(DataSet &d, WriteKind tipo);
// Liga a conferência acima a todos os DataSets (o dtmSistema a liga ao nascer).
void LigarConferenciaGravacoes();

}  // namespace Direitos
