#include "RegistrySetting.h"
#include "settings/UserSettings.h"

namespace {
// Datas e horas são guardadas como texto ISO com milissegundos; a data nula
// como texto vazio.
QString textoDataHora(const QDateTime &dataHora)
{
    return dataHora.isValid() ? dataHora.toString(Qt::ISODateWithMs) : QString();
}
}

TRegistrySetting::TRegistrySetting(QObject *owner)
    : QObject(owner)
{
}

QString TRegistrySetting::caminhoEfetivo() const
{
    // Só as configurações do usuário existem aqui; as outras raízes ficam em
    // grupos próprios, para não se misturarem com elas.
    switch (m_rootKey) {
    case rHKEY_CURRENT_USER: return m_path;
    case rHKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT\\") + m_path;
    case rHKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE\\") + m_path;
    case rHKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG\\") + m_path;
    }
    return m_path;
}

void TRegistrySetting::setValueType(TKeyType valor)
{
    m_valueType = valor;
    m_active = false;
}

void TRegistrySetting::gravar() const
{
    auto s = UserSettings::openKey(caminhoEfetivo());
    switch (m_valueType) {
    case vtDateTime: s->setValue(m_valueName, textoDataHora(m_asDateTime)); break;
    case vtFloat: s->setValue(m_valueName, m_asFloat); break;
    case vtInteger: s->setValue(m_valueName, m_asInteger); break;
    case vtString: s->setValue(m_valueName, m_asString); break;
    }
    s->sync();
}

void TRegistrySetting::ler()
{
    auto s = UserSettings::openKey(caminhoEfetivo());
    const QVariant v = s->value(m_valueName);
    const QString texto = v.toString();
    auto erro = [&] {
        return ErroRegistro(QStringLiteral("Tipo de dado inválido para '%1'").arg(m_valueName));
    };
    bool ok = true;
    switch (m_valueType) {
    case vtDateTime:
        if (texto.isEmpty()) {
            m_asDateTime = QDateTime();
        } else {
            const QDateTime dh = QDateTime::fromString(texto, Qt::ISODateWithMs);
            if (!dh.isValid())
                throw erro();
            m_asDateTime = dh;
        }
        break;
    case vtFloat: {
        const double d = v.toDouble(&ok);
        if (!ok)
            throw erro();
        m_asFloat = d;
        break;
    }
    case vtInteger: {
        const int i = v.toInt(&ok);
        if (!ok)
            throw erro();
        m_asInteger = i;
        break;
    }
    case vtString:
        m_asString = texto;
        break;
    }
}

void TRegistrySetting::setActive(bool valor)
{
    if (!valor) {
        m_active = false;
        return;
    }
    {
        auto s = UserSettings::openKey(caminhoEfetivo());
        if (!s->contains(m_valueName)) {
            s.reset();
            gravar();
        }
    }
    ler();
    m_active = true;
}

void TRegistrySetting::setAsDateTime(const QDateTime &valor)
{
    m_asDateTime = valor;
    if (m_active && m_valueType == vtDateTime)
        gravar();
}

void TRegistrySetting::setAsFloat(double valor)
{
    m_asFloat = valor;
    if (m_active && m_valueType == vtFloat)
        gravar();
}

void TRegistrySetting::setAsInteger(int valor)
{
    m_asInteger = valor;
    if (m_active && m_valueType == vtInteger)
        gravar();
}

void TRegistrySetting::setAsString(const QString &valor)
{
    m_asString = valor;
    if (m_active && m_valueType == vtString)
        gravar();
}
