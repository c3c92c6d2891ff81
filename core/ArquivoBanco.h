#pragma once
// Por que um arquivo de banco deste computador não abre: verificações nossas
// sobre o arquivo (existência, permissões, cabeçalho do Firebird, travas de
// outros processos), sem ler o texto do motor, e a mensagem que nomeia o
// caminho e a causa.
#include <QByteArray>
#include <QString>

enum class CausaFalhaBanco {
    Nenhuma,      // nada visto no arquivo: o erro do motor vale
    Inexistente,  // o arquivo não existe
    SemPermissao, // sem permissão para ler ou gravar o arquivo
    NaoFirebird,  // o arquivo não é um banco de dados Firebird
    EmUso,        // travado por outro usuário deste computador
    SemResposta,  // aberto por outro programa que não o libera (a espera passou do limite)
};

// As verificações do arquivo; `depoisDeFalhar` acrescenta as das travas, que
// só dizem algo depois que o motor recusou o arquivo.
CausaFalhaBanco VerificarArquivoBanco(const QString &caminho, bool depoisDeFalhar);

// A mensagem da causa, com o caminho.
QString MensagemFalhaBanco(CausaFalhaBanco causa, const QString &caminho);

// Lê para `bytes` um arquivo que veio de fora (retorno de cobrança, extrato):
// só um arquivo comum, de até OfxReader::MaxFileBytes.  Um pipe, um
// dispositivo, uma pasta ou um link para eles é recusado antes de qualquer
// leitura (e sem esperar por quem escreve no pipe).  Devolve a recusa, que
// nomeia o arquivo, ou vazio quando leu.
QString LerArquivoExterno(const QString &caminho, QByteArray &bytes);
