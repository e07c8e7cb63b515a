#pragma once
// What the tests of a user who may only look share: the refusals the
// scripted boxes showed, and one try that must be refused without touching
// the working copy or the change list.
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

inline int Recusas(const ScriptedMessages& Mensagens)
{
    int n = 0;
    for (const QString& t : Mensagens.texts())
        n += t == MsgAcaoNegada || t == MsgSemAdministrador;
    return n;
}

// Tentativa shows one refusal; the working copy stays as Antes and the
// change list empty.
inline void ConfereRecusa(const ScriptedMessages& Mensagens, const TRProgramacoes& Antes, const std::string& Como,
                          const std::function<void()>& Tentativa)
{
    SCOPED_TRACE(Como);
    const int n = Recusas(Mensagens);
    Tentativa();
    QApplication::processEvents();
    EXPECT_EQ(Recusas(Mensagens), n + 1);
    EXPECT_TRUE(ProgramacoesEdicao == Antes);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

// Where a click lands on a box's indicator and a button's face.
inline void ClicaNaFace(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}
