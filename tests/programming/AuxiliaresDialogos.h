#pragma once
// What the programming dialogs' tests share: a live record of a known model,
// its working copy and an empty queue, scripted message boxes, and helpers
// that drive the table dialog as a user would.
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Usuario.h"
#include "platform/Messages.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/commands/ContextoPrograma.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"
#include "programming/ui/FrmEdicaoTabela.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

inline QList<quint8> codigos()
{
    QList<quint8> r;
    for (int i = 0; i < ListaProgramacoes.Count(); ++i)
        r << ListaProgramacoes.PegaProgramacao(i)->Codigo;
    return r;
}

// The table's commands were queued, and nothing else (a long table goes in
// several packets of one code).
inline bool soCodigo(quint8 Codigo)
{
    const QList<quint8> c = codigos();
    return !c.isEmpty() && c.count(Codigo) == c.size();
}

class Dialogos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        C.emplace(ContextoPrograma());
        IniciaProgramacao(PabxVivo(), CodigoModelo::Cume);
        PabxVivo().fsVersaoSoftware = QStringLiteral("V4.08");
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
    }
    void TearDown() override
    {
        ListaProgramacoes.LimpaLista();
        UsuarioAtual = nullptr;
        vek.reset();
    }
    QString ramal(int Indice) const { return C->Numeracao().RamalFlexivel(quint16(Indice)); }
    // Types into the edit box and adds, as Enter does.
    static void adiciona(TfrmEdicaoTabela& d, const QString& Texto)
    {
        d.eEntrada->setText(Texto);
        QTest::keyClick(d.eEntrada, Qt::Key_Return);
    }
    static QString linha(TfrmEdicaoTabela& d, int L, int Col = 0) { return d.stgTabela->item(L, Col)->text(); }

    QTemporaryDir pasta;
    std::optional<VekScope> vek;
    ScriptedMessages mensagens;
    std::optional<TContextoComandos> C;
};


// The modal dialog of type T that the next call opens: Acao drives it.
template <typename T>
void noModal(const std::function<void(T&)>& Acao)
{
    QTimer::singleShot(0, [Acao] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Acao(*d);
    });
}
