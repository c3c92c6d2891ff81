#pragma once
// Busca de endereço pelo CEP num serviço web de CEP que responde em JSON
// (o formato do ViaCEP: <endereço base><8 dígitos>/json/).  A busca é
// assíncrona: BuscarPorCep() faz o pedido e volta; BuscaEfetuada() é emitido
// quando a resposta chega, com os endereços encontrados (nenhum quando o
// serviço não conhece o CEP) ou com Erro preenchido quando o serviço não
// respondeu.
//
// A resposta é limitada: no máximo MaxResposta bytes e um prazo total (o
// tempo limite) para a busca inteira, faça o servidor o que fizer; passado
// um ou outro, a busca termina com Erro preenchido.
//
// A busca fica no servidor do serviço: um redirecionamento para outro
// servidor (ou de https para http) é recusado, com Erro dizendo para onde.
// Os campos da resposta chegam sem caracteres de controle (TextoSeguro).
// Uma resposta com outro CEP que não o pedido é recusada, com Erro dizendo os
// dois, e não traz endereço.
//
// O endereço base vem de sistema.ini, seção "Cep", chave "Url", na pasta do
// programa; sem ela, o serviço público do ViaCEP.
#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

struct EnderecoCep {
    QString CEP, Logradouro, Complemento, Bairro, Municipio, UF, IBGE_Municipio;
};

class BuscaCep : public QObject {
    Q_OBJECT
public:
    explicit BuscaCep(QObject *parent = nullptr);
    ~BuscaCep() override;

    static QString EnderecoPadrao();  // "https://viacep.com.br/ws/"
    // O texto de um campo da resposta sem caracteres de controle (o filtro
    // de CampoImpressora: uma quebra ou tabulação vira um espaço, os outros
    // controles somem); as pontas, aparadas.
    static QString TextoSeguro(const QString &texto);
    // A recusa de uma resposta com outro CEP que não o pedido.
    static QString MensagemOutroCep(const QString &pedido, const QString &respondido);
    // O endereço configurado no sistema.ini da pasta `pastaPrograma` (com a
    // barra final), ou o padrão.
    static QString EnderecoConfigurado(const QString &pastaPrograma);

    void setEnderecoBase(const QString &url);
    QString enderecoBase() const { return m_base; }
    // Prazo da busca inteira (conexão e resposta), em milissegundos.
    void setTempoLimite(int ms) { m_tempoLimite = ms; }
    // Uma resposta do ViaCEP tem poucas centenas de bytes.
    static constexpr qint64 MaxResposta = 64 * 1024;

    // Pede o endereço de um CEP de 8 dígitos.  Um pedido em andamento é
    // abandonado.
    void BuscarPorCep(const QString &cep);
    bool Buscando() const { return m_resposta != nullptr; }

    QList<EnderecoCep> Enderecos;
    QString Erro;

signals:
    void BuscaEfetuada();

private:
    void terminou(QNetworkReply *resposta);
    void interromper(const QString &motivo);

    QNetworkAccessManager *m_rede;
    QNetworkReply *m_resposta = nullptr;
    QTimer *m_prazo;
    QString m_base;
    QString m_interrupcao;   // por que a busca foi interrompida por nós
    QString m_cepPedido;     // os 8 dígitos do CEP pedido
    int m_tempoLimite = 8000;
};
