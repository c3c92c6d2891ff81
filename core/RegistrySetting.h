#pragma once
// Um valor das configurações do usuário ligado a uma propriedade: lido ao
// ativar, gravado a cada mudança enquanto ativo.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <stdexcept>

enum TRootRegistryKey { rHKEY_CLASSES_ROOT, rHKEY_CURRENT_USER, rHKEY_LOCAL_MACHINE, rHKEY_CURRENT_CONFIG };
enum TKeyType { vtDateTime, vtFloat, vtInteger, vtString };

// Valor guardado que não pode ser lido no tipo ligado.
class ErroRegistro : public std::runtime_error {
public:
    explicit ErroRegistro(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class TRegistrySetting : public QObject {
    Q_OBJECT
public:
    explicit TRegistrySetting(QObject *owner = nullptr);

    TRootRegistryKey RootKey() const { return m_rootKey; }
    void setRootKey(TRootRegistryKey valor) { m_rootKey = valor; }
    QString Path() const { return m_path; }
    void setPath(const QString &valor) { m_path = valor; }
    QString ValueName() const { return m_valueName; }
    void setValueName(const QString &valor) { m_valueName = valor; }

    TKeyType ValueType() const { return m_valueType; }
    // Troca o tipo ligado e desativa, sem tocar nas configurações.
    void setValueType(TKeyType valor);

    bool Active() const { return m_active; }
    // Ativar abre a chave, grava o valor em cache quando o valor não existe e
    // então lê o valor para a propriedade do tipo ligado.  Lança ErroRegistro
    // quando o valor guardado não pode ser lido nesse tipo.
    void setActive(bool valor);

    QDateTime AsDateTime() const { return m_asDateTime; }
    double AsFloat() const { return m_asFloat; }
    int AsInteger() const { return m_asInteger; }
    QString AsString() const { return m_asString; }
    void setAsDateTime(const QDateTime &valor);
    void setAsFloat(double valor);
    void setAsInteger(int valor);
    void setAsString(const QString &valor);

private:
    QString caminhoEfetivo() const;
    void gravar() const;
    void ler();

    TRootRegistryKey m_rootKey = rHKEY_CURRENT_USER;
    QString m_path;
    QString m_valueName;
    TKeyType m_valueType = vtDateTime;
    bool m_active = false;
    QDateTime m_asDateTime;
    double m_asFloat = 0.0;
    int m_asInteger = 0;
    QString m_asString;
};
