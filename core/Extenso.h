#pragma once
// Valor em reais por extenso, como sai em cheques, recibos e boletos
// (123,50: "cento e vinte e três Reais e cinqüenta centavos").  Escrever
// Numero, ou um dos nomes da moeda, recalcula Extenso.
#include <QObject>
#include <QString>

class TExtenso : public QObject {
    Q_OBJECT
public:
    explicit TExtenso(QObject *owner = nullptr);

    // O valor como texto com vírgula antes dos decimais ("1234,56"), já
    // positivo.  Guarda a forma normalizada, com dois decimais.  Lança
    // ErroConversao quando a parte inteira ou os centavos não são dígitos.
    QString Numero() const { return m_numero; }
    void setNumero(const QString &valor);

    QString Extenso() const { return m_extenso; }

    QString Moeda() const { return m_moeda; }
    void setMoeda(const QString &valor);
    QString PluralMoeda() const { return m_pluralMoeda; }
    void setPluralMoeda(const QString &valor);
    QString Fracao() const { return m_fracao; }
    void setFracao(const QString &valor);
    QString PluralFracao() const { return m_pluralFracao; }
    void setPluralFracao(const QString &valor);

private:
    QString m_numero = QStringLiteral("0,00");
    QString m_extenso;
    QString m_moeda = QStringLiteral("Real");
    QString m_pluralMoeda = QStringLiteral("Reais");
    QString m_fracao = QStringLiteral("centavo");
    QString m_pluralFracao = QStringLiteral("centavos");
};
