#include "platform/ui/WidgetMessages.h"
#include "../core/ui/QuandoModal.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog of the program: a field and three buttons, the last maybe its default.
struct Dialogo {
    explicit Dialogo(bool ComPadrao)
    {
        auto* v = new QVBoxLayout(&janela);
        v->addWidget(campo);
        for (const char* texto : {"&Novo", "&Apagar", "&OK"}) {
            auto* b = new QPushButton(QString::fromLatin1(texto));
            QObject::connect(b, &QPushButton::clicked, b, [this, b] { apertados << b->text(); });
            v->addWidget(b);
            botoes << b;
        }
        botoes.last()->setDefault(ComPadrao);
        janela.show();
        janela.activateWindow();
    }
    QDialog janela;
    QLineEdit* campo = new QLineEdit;
    QList<QPushButton*> botoes;
    QStringList apertados;
};

// Enter in a field presses the window's default button and no other, whatever
// button had the focus before; on a focused button, that button.
TEST(TeclaEnter, NoCampoSoOBotaoPadraoNoBotaoEle)
{
    struct Caso {
        const char* nome;
        bool padrao;
        int focoAntes;      // a button focused before the field (-1: none)
        int alvo;           // -1: the field; else the button Enter is typed on
        QStringList apertados;
    } casos[] = {
        {"campo, sem padrão", false, -1, -1, {}},
        {"campo, sem padrão, depois de um botão", false, 1, -1, {}},
        {"campo, com padrão", true, -1, -1, {"&OK"}},
        {"campo, com padrão, depois de outro botão", true, 1, -1, {"&OK"}},
        {"botão focado, sem padrão", false, -1, 0, {"&Novo"}},
        {"botão focado, com padrão", true, -1, 1, {"&Apagar"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Dialogo d(c.padrao);
        if (c.focoAntes >= 0)
            d.botoes[c.focoAntes]->setFocus();
        QWidget* alvo = c.alvo < 0 ? static_cast<QWidget*>(d.campo) : d.botoes[c.alvo];
        alvo->setFocus();
        QTest::keyClick(alvo, Qt::Key_Return);
        EXPECT_EQ(d.apertados, c.apertados);
        EXPECT_TRUE(d.janela.isVisible());
        for (QPushButton* b : d.botoes)
            EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
    }
}

// Qt's own boxes keep their buttons: Enter answers with the box's default.
TEST(TeclaEnter, CaixasDoQtRespondemComOPadrao)
{
    WidgetMessages mensagens;
    QuandoModal quando([](QWidget* janela) { QTest::keyClick(janela, Qt::Key_Return); });
    const MsgButton resposta = mensagens.askDefault(QStringLiteral("Deseja continuar?"), MsgKind::Confirmation,
                                                    MsgButton::Yes | MsgButton::No, MsgButton::No);
    EXPECT_TRUE(quando.feito());
    EXPECT_FALSE(quando.fechadoAForca());
    EXPECT_EQ(resposta, MsgButton::No);
}

} // namespace
