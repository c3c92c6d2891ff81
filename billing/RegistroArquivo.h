#pragma once
// Registros de largura fixa dos arquivos de remessa.
//
// Um registro é uma tabela de campos: posição inicial, largura, preenchimento
// e valor, na ordem das posições.  Os campos cobrem o registro inteiro, sem
// buraco e sem sobra (400 ou 240 posições); um registro mal montado é um erro
// do programa e lança std::logic_error.
//
// Preenchimentos:
//   N  numérico: o valor sem brancos em volta, zeros à esquerda.  Um valor mais largo que
//      o campo NUNCA é cortado: o campo sai com o valor cortado à esquerda só
//      para manter a largura, e o arquivo registra um problema com o nome do
//      campo; quem gera a remessa recusa o arquivo inteiro quando há problema.
//   A  alfanumérico: o valor aparado, brancos à direita, cortado na largura
//      (nomes, endereços, mensagens); caracteres de controle viram brancos.
//      Em todo campo, o que não está no conjunto do arquivo (Latin-1
//      imprimível) é transliterado antes de medir a largura: Ł → L, ’ → ',
//      um emoji cai (transliterateForBankFile); nada sai como "?".
//   A inteiro: como A, mas um valor mais largo que o campo é problema, como no
//      N (o número do documento em campos alfanuméricos).
//
// ArquivoRemessa junta os registros de um arquivo: cada linha em
// Windows-1252, um byte por caractere, terminada por CR LF.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

enum class Preenchimento { N, A, AInteiro };

struct CampoRemessa {
    int inicio = 0;     // posição do primeiro caractere, a partir de 1
    int largura = 0;
    Preenchimento preenchimento = Preenchimento::A;
    QString valor;
    QString nome;       // nome do campo nas mensagens (vazio em constantes)
};

// Um valor que não cabe no seu campo, ou que o campo não aceita.
struct ProblemaRemessa {
    int idRecebimento = 0;   // 0: registro do arquivo (header, trailer)
    QString documento;       // número do documento do título ("" no arquivo)
    QString campo;           // nome do campo
    int inicio = 0, largura = 0;
    QString valor;
    QString motivo;          // texto pronto: "tem 14 dígitos e o campo 13"

    // "Título 123 (documento 4567): Valor do título (127-139) tem 14 caracteres e o campo aceita 13"
    QString Texto() const;
};

class RegistroArquivo {
public:
    explicit RegistroArquivo(int tamanho) : m_tamanho(tamanho) { m_campos.reserve(64); }

    // Posições como nas tabelas dos bancos: de..ate, inclusive.
    RegistroArquivo &N(int de, int ate, const QString &valor, const QString &nome = {});
    RegistroArquivo &A(int de, int ate, const QString &valor);
    RegistroArquivo &AInteiro(int de, int ate, const QString &valor, const QString &nome);
    RegistroArquivo &Zeros(int de, int ate) { return N(de, ate, QString()); }
    RegistroArquivo &Brancos(int de, int ate) { return A(de, ate, QString()); }

    int Tamanho() const { return m_tamanho; }
    const std::vector<CampoRemessa> &Campos() const { return m_campos; }

    // O texto do registro (sempre com o tamanho exato).  Cada campo cujo
    // valor não cabe vai para `naoCabem` (quando dado).
    QString Montar(std::vector<CampoRemessa> *naoCabem = nullptr) const;

private:
    RegistroArquivo &campo(int de, int ate, Preenchimento p, const QString &valor, const QString &nome);
    int m_tamanho;
    int m_proxima = 1;
    std::vector<CampoRemessa> m_campos;
};

class ArquivoRemessa {
public:
    explicit ArquivoRemessa(int tamanho) : m_tamanho(tamanho) {}

    // O título cujos registros vêm a seguir (nullptr: registros do arquivo).
    void DefinirTitulo(int idRecebimento, const QString &documento)
    {
        m_idTitulo = idRecebimento;
        m_documento = documento;
    }

    void Escrever(const RegistroArquivo &registro);

    // Contador de sequência dos arquivos CNAB 400: começa em 1 no header e
    // sobe uma vez antes de cada registro seguinte.
    int sequencia = 1;

    int Tamanho() const { return m_tamanho; }
    int Registros() const { return m_registros; }
    const QByteArray &Bytes() const { return m_bytes; }
    QByteArray TomarBytes() { return std::move(m_bytes); }
    const QList<ProblemaRemessa> &Problemas() const { return m_problemas; }
    void Reservar(qsizetype linhas) { m_bytes.reserve(linhas * (m_tamanho + 2)); }

private:
    int m_tamanho;
    int m_registros = 0;
    int m_idTitulo = 0;
    QString m_documento;
    QByteArray m_bytes;
    QList<ProblemaRemessa> m_problemas;
};
