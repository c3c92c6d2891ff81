#pragma once
// Report windows driven without a preview window: "Visualizar" builds and
// opens the query as usual, and the preview is replaced by a capture of the
// query's rows and of the pages the layout gives for them.
#include "dtmSistema.h"
#include "Relogio.h"
#include "VisualizarRelatorio.h"
#include "db/DataSet.h"
#include "report/ReportEngine.h"
#include "support/TestDatabase.h"
#include "ui/Dialogs.h"
#include <gtest/gtest.h>
#include <QTemporaryDir>

template <class Janela>
class Capturada : public Janela {
public:
    using Janela::Janela;

    QList<QVariantMap> linhas;      // the query's rows as the layout saw them
    GeneratedReport paginas;
    QString layout;                  // name of the layout shown
    QStringList errosLayout;
    int vezes = 0;

    QVariantList coluna(const QString &campo) const
    {
        QVariantList out;
        for (const QVariantMap &l : linhas) out << l.value(campo);
        return out;
    }
    QString texto() const { return paginas.textForm(); }

protected:
    void Exibir(Report &rep, const QList<DataPipeline *> &pipelines) override
    {
        ++vezes;
        layout = rep.name;
        linhas.clear();
        DataSet &q = this->Consulta();
        for (bool ok = q.first(); ok && !q.eof(); ok = q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.fieldCount(); ++i) m.insert(q.field(i).name(), q.field(i).value());
            linhas << m;
        }
        PipelinesSistema sistema(dtmSistema->IBODatabase());
        ReportEngine engine;
        for (DataPipeline *p : pipelines) engine.addPipeline(p);
        for (DataPipeline *p : sistema.Lista()) engine.addPipeline(p);
        engine.setPrintDateTime(Relogio::Agora());
        paginas = engine.generate(rep);
        errosLayout = engine.errors();
    }
};

// A fresh database, the system module on it, the company row and a fixed
// today (Thursday 26/03/2026).
class RelatoriosTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        ASSERT_TRUE(sistema.IBODatabase().open(db.path()));
        // the user's group, with no right rows: every action allowed
        ASSERT_TRUE(db.connection().exec(QStringLiteral("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'TODOS')")));
        sistema.IdGrupo = 1;
        sistema.PastaSistema = pasta.path() + QLatin1Char('/');
        Relogio::DefinirParaTestes([] { return QDateTime(Hoje, QTime(9, 30)); });
        ASSERT_TRUE(exec("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME, TX_CIDADE, TX_TELEFONE, TX_EMAIL) VALUES (1, ?, ?, ?, ?)",
                         {QStringLiteral("Comércio Exemplo Ltda"), QStringLiteral("Vitória"), QStringLiteral("(27) 3333-4444"),
                          QStringLiteral("cobranca@exemplo.com.br")}));
    }
    void TearDown() override { Relogio::DefinirParaTestes({}); }

    bool exec(const char *sql, const QVariantList &v = {}) { return db.connection().exec(QString::fromUtf8(sql), v); }
    static QDateTime dia(int d, int m = 3) { return QDateTime(QDate(2026, m, d), QTime(0, 0)); }
    // A chart row (client, supplier, account).
    bool conta(int id, const QString &titulo, const char *grupo = "A", const char *corrente = "N")
    {
        return exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
                    "VALUES (?, ?, 'A', ?, ?, 'A')",
                    {id, titulo, QString::fromLatin1(grupo), QString::fromLatin1(corrente)});
    }

    static inline const QDate Hoje{2026, 3, 26};
    TestDatabase db;
    TdtmSistema sistema;
    QTemporaryDir pasta;
    RecordingResponder responder;
    ScopedDialogResponder respostas{responder};
};
