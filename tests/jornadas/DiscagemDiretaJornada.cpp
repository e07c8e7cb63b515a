// The operator's direct-dial list in the open terminal: a number typed with
// letters is refused naming them, as a wrong number and not as a failed
// save (nothing is saved while adding); the list stays as it was.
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

TEST_F(DiscagemDireta, NumeroComLetrasERecusadoPeloQueTemDeErrado)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Principal().sbtnTerminal2->click();
    TfrmTerminal* terminal = EsperaJanela<TfrmTerminal>();
    ASSERT_NE(terminal, nullptr);
    auto* mais = terminal->findChild<QToolButton*>(QStringLiteral("btnMaisDisc"));
    ASSERT_NE(mais, nullptr);
    const int antes = terminal->lwDiscagem->count();

    Caixas.Espera(QStringLiteral("não é um número de telefone válido"));
    NaJanela<TfrmLeValor>([&] { mais->click(); },
                          [&](TfrmLeValor& v) {
                              QTest::keyClicks(v.edValor, QStringLiteral("12ab"));
                              for (QPushButton* b : v.findChildren<QPushButton*>())
                                  if (b->text() == QStringLiteral("&OK"))
                                      b->click();
                          });
    ESPERA_QUE(Caixas.Vistas(QStringLiteral("não é um número de telefone válido")) == 1, 5000);
    EXPECT_EQ(Caixas.Mostradas().back().texto,
              QStringLiteral("\"12ab\" não é um número de telefone válido: os caracteres \"a\" e \"b\" não são aceitos "
                             "(só dígitos e \"*\")."));
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("disc.dat")), 0);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("salvar")), 0);
    // No name was asked for and nothing was added.
    EXPECT_EQ(terminal->lwDiscagem->count(), antes);
}

} // namespace
