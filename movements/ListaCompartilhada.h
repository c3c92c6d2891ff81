#pragma once
// What a window found in a shared dataset of the data modules (its SQL, its
// filter, whether it was open), put back when the window closes, so the next
// window that opens the dataset starts from the same place whatever this one
// did to it.  Devolver() puts it back once; the destructor does it too, so
// every way out of the window gives the dataset back.
#include "db/DataSet.h"
#include <QString>

class ListaCompartilhada {
public:
    explicit ListaCompartilhada(DataSet &ds)
        : m_ds(ds), m_sql(ds.sql()), m_filtro(ds.filterText()), m_filtrado(ds.isFiltered()), m_ativo(ds.isActive())
    {
    }
    ListaCompartilhada(const ListaCompartilhada &) = delete;
    ListaCompartilhada &operator=(const ListaCompartilhada &) = delete;
    ~ListaCompartilhada() { Devolver(); }

    DataSet &lista() const { return m_ds; }

    // Replaces the SQL (no parameters are kept from before) and opens it.
    bool Abrir(const QString &sql, const QMap<QString, QVariant> &parametros = {})
    {
        if (m_ds.isEditing()) m_ds.cancel();
        m_ds.close();
        m_ds.setFiltered(false);
        m_ds.clearParams();
        m_ds.setSql(sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) m_ds.setParam(it.key(), it.value());
        return m_ds.open();
    }

    void Devolver()
    {
        if (m_devolvida) return;
        m_devolvida = true;
        if (m_ds.isEditing()) m_ds.cancel();
        if (m_ds.sql() == m_sql && m_ds.filterText() == m_filtro && m_ds.isFiltered() == m_filtrado
            && m_ds.isActive() == m_ativo)
            return;
        m_ds.close();
        m_ds.setFiltered(false);
        m_ds.setFilterText(m_filtro);
        m_ds.setFiltered(m_filtrado);
        m_ds.clearParams();
        m_ds.setSql(m_sql);
        if (m_ativo) m_ds.open();
    }

private:
    DataSet &m_ds;
    QString m_sql, m_filtro;
    bool m_filtrado, m_ativo;
    bool m_devolvida = false;
};

// The filter of a lookup list, put back the same way.
class FiltroCompartilhado {
public:
    explicit FiltroCompartilhado(DataSet &ds) : m_ds(ds), m_filtro(ds.filterText()), m_filtrado(ds.isFiltered()) {}
    FiltroCompartilhado(const FiltroCompartilhado &) = delete;
    FiltroCompartilhado &operator=(const FiltroCompartilhado &) = delete;
    ~FiltroCompartilhado() { Devolver(); }
    void Devolver()
    {
        if (m_devolvido) return;
        m_devolvido = true;
        if (m_ds.filterText() == m_filtro && m_ds.isFiltered() == m_filtrado) return;
        m_ds.setFiltered(false);
        m_ds.setFilterText(m_filtro);
        m_ds.setFiltered(m_filtrado);
    }

private:
    DataSet &m_ds;
    QString m_filtro;
    bool m_filtrado;
    bool m_devolvido = false;
};
