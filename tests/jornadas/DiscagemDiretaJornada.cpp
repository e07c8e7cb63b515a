// The operator's direct-dial list in the open terminal: a number or a name
// that cannot be an entry is refused with the list's own texts, as a wrong
// entry and not as a failed save (nothing is saved while adding); the list
// stays as it was.
#include "Jornada.h"

#include "core/app/ui/FrmVEK.h"
#include "core/ui/FrmLeValor.h"
#include "terminal/ui/FrmTerminal.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

using DiscagemDireta = Jornada;

// Types each text into the next prompt that shows and presses its "&OK"
// (one prompt window serves every question, shown again for each).
class RespondePrompts {
public:
    explicit RespondePrompts(QStringList Textos) : textos_(std::move(Textos))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* v = qobject_cast<TfrmLeValor*>(w);
                if (!v || !v->isVisible() || textos_.isEmpty())
                    continue;
                QTest::keyClicks(v->edValor, textos_.takeFirst());
                for (QPushButton* b : v->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("&OK"))
                        b->click();
                return;
            }
        });
        timer_.start();
    }
    bool Terminou() const { return textos_.isEmpty(); }

private:
    QStringList textos_;
    QTimer timer_;
};

TEST_F(DiscagemDireta, NumeroOuNomeRecusadoComOTextoDaLista)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    auto* mais = terminal->findChild<QToolButton*>(QStringLiteral("btnMaisDisc"));
    ASSERT_NE(mais, nullptr);
    const int antes = terminal->lwDiscagem->count();

    const struct {
        const char* caso;
        QStringList digitados;   // the number, then the name when it is asked
        QString recusa;
    } casos[] = {
        {"letters in the number", {QStringLiteral("12ab")},
         QStringLiteral("Esse não é um número de telefone válido\r\nErro: caracteres não numéricos")},
        {"a number of 27 digits", {QString(27, u'9')},
         QStringLiteral("Esse não é um número de telefone válido\r\nErro: excesso de caracteres")},
        {"a name of 27 characters", {QStringLiteral("*55"), QString(27, u'n')},
         QStringLiteral("Essa não é uma descrição/nome válida\r\nErro: excesso de caracteres")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Caixas.Espera(c.recusa);
        const int vistas = Caixas.Vistas(c.recusa);
        RespondePrompts prompts(c.digitados);
        mais->click();
        ESPERA_QUE(Caixas.Vistas(c.recusa) == vistas + 1, 5000);
        EXPECT_TRUE(prompts.Terminou());
        EXPECT_EQ(Caixas.Mostradas().back().texto, c.recusa);
        EXPECT_EQ(terminal->lwDiscagem->count(), antes);
    }
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("disc.dat")), 0);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("salvar")), 0);
}

} // namespace
