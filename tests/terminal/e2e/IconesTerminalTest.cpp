// The terminal window's lists: what the delegate draws is what the style
// draws, cell by cell, after state changes, a resize and a selection; a
// caption's size follows its text, font and cell.
#include "../live/QuadrosTerminal.h"
#include "../live/TerminalDeTeste.h"
#include "ContaPinturas.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "terminal/live/ArranjoTerminal.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/IconesTerminal.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 120 extensions, some with names long enough to wrap and be cut.
class ListaTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        terminal = std::make_unique<TerminalDeTeste>(dir.filePath(QStringLiteral("Vek.ini")), 0x16, 4, 120, [](TVek& v) {
            for (int r = 0; r < 120; ++r)
                v.Pabx.Programacoes.Ramais[size_t(r)].fsNomeUsuario =
                    r % 3 == 0 ? QStringLiteral("Recepção do bloco %1 norte").arg(r) : QStringLiteral("Sala %1").arg(r);
        });
    }
    void TearDown() override { terminal.reset(); }

    // What the window shows of a list's viewport, as painted so far.
    static QImage naTela(QListWidget* l)
    {
        QWidget* janela = l->window();
        const QPoint p = l->viewport()->mapTo(janela, QPoint(0, 0));
        return janela->screen()
            ->grabWindow(janela->winId(), p.x(), p.y(), l->viewport()->width(), l->viewport()->height())
            .toImage();
    }
    // The same viewport painted whole by the style's own delegate.
    static QImage peloEstilo(QListWidget* l)
    {
        QAbstractItemDelegate* proprio = l->itemDelegate();
        QStyledItemDelegate estilo;
        l->setItemDelegate(&estilo);
        l->viewport()->repaint();
        const QImage r = naTela(l);
        l->setItemDelegate(proprio);
        l->viewport()->repaint();
        return r;
    }
    // Runs the event loop until a turn paints nothing more in the list (a
    // layout the view put off paints once it is done).
    static void asPinturasAcabam(QListWidget* l)
    {
        ContaPinturas pinturas;
        l->viewport()->installEventFilter(&pinturas);
        for (int volta = 0; volta < 20; ++volta) {
            const int antes = pinturas.Pinturas;
            QApplication::processEvents();
            if (volta > 0 && pinturas.Pinturas == antes)
                break;
        }
        l->viewport()->removeEventFilter(&pinturas);
    }
    static void estado(quint16 ramal, quint8 e) { RecebeEstadoRamais(Quadro(0x96, EstadoRamal(ramal, e, 0))); }

    QTemporaryDir dir;
    ScriptedMessages mensagens;
    std::unique_ptr<TerminalDeTeste> terminal;
};

TEST_F(ListaTerminal, CelulasPintadasAosPoucosSaoAsDoEstilo)
{
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();
    QListWidget* l = j.lwRamais;
    asPinturasAcabam(l);
    ASSERT_EQ(l->count(), 120);
    ASSERT_NE(dynamic_cast<TDelegadoIcones*>(l->itemDelegate()), nullptr);
    const auto primeiraEUltimaVisiveis = [l] {
        int primeira = -1, ultima = -1;
        for (int p = 0; p < l->count(); ++p)
            if (l->viewport()->rect().contains(l->visualItemRect(l->item(p))))
                (primeira < 0 ? primeira : ultima) = p;
        return std::pair{primeira, ultima};
    };

    struct Passo {
        const char* nome;
        std::function<void()> faz;
    };
    const Passo passos[] = {
        {"first paint", [] {}},
        // Two cells far apart change: the one between is left as it was.
        {"two cells far apart",
         [&] {
             const auto [a, b] = primeiraEUltimaVisiveis();
             estado(quint16(j.IndiceDoItem(l, a)), 1);
             estado(quint16(j.IndiceDoItem(l, b)), 10);
         }},
        // Twice between two ticks: the last state shows.
        {"rings then busy",
         [&] {
             const auto [a, b] = primeiraEUltimaVisiveis();
             estado(quint16(j.IndiceDoItem(l, b)), 9);
             estado(quint16(j.IndiceDoItem(l, b)), 1);
         }},
        // Back to what it was.
        {"back to idle",
         [&] {
             const auto [a, b] = primeiraEUltimaVisiveis();
             estado(quint16(j.IndiceDoItem(l, a)), 0);
             estado(quint16(j.IndiceDoItem(l, b)), 0);
         }},
        {"narrower window: the captions wrap again", [&] { j.resize(700, 560); }},
        {"selected and current", [&] { l->setCurrentRow(primeiraEUltimaVisiveis().first + 1); }},
        {"list view", [&] { Qor->MostrarIcones = VistaLista; j.OrdenaIcones(); }},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        p.faz();
        j.tmStatus2Timer();
        asPinturasAcabam(l);
        const QImage tela = naTela(l);
        ASSERT_FALSE(tela.isNull());
        EXPECT_TRUE(tela == peloEstilo(l));
    }
    const int b = primeiraEUltimaVisiveis().second;
    EXPECT_EQ(Qor->IconesRamais[size_t(j.IndiceDoItem(l, b))], 0);
}

TEST_F(ListaTerminal, TamanhoDaLegendaSegueTextoFonteECelula)
{
    QListWidget l;
    auto* proprio = new TDelegadoIcones(&l);
    l.setItemDelegate(proprio);
    l.setViewMode(QListView::IconMode);
    l.setWordWrap(true);
    l.setIconSize(QSize(23, 23));
    auto* item = new QListWidgetItem(IconeTerminal(TListaIcones::Ramais, 0, 23), QString(), &l);
    QStyledItemDelegate estilo;
    const auto opcao = [&l](QSize celula) {
        QStyleOptionViewItem o;
        o.initFrom(l.viewport());
        o.widget = &l;
        o.font = l.font();
        o.decorationSize = QSize(23, 23);
        o.decorationPosition = QStyleOptionViewItem::Top;
        o.displayAlignment = Qt::AlignCenter;
        o.features = QStyleOptionViewItem::WrapText;
        o.rect = QRect(QPoint(0, 0), celula);
        return o;
    };
    struct Caso {
        const char* texto;
        QSize celula;
        int pontos;   // font size, 0 as it is
    };
    const Caso casos[] = {
        {"210 - Recepção", QSize(92, 61), 0},
        {"210 - Recepção do bloco norte", QSize(92, 61), 0},
        {"210 - Recepção", QSize(92, 61), 0},                  // the caption back
        {"210 - Recepção do bloco norte", QSize(180, 61), 0},  // a wider cell
        {"210 - Recepção do bloco norte", QSize(92, 61), 0},
        {"210 - Recepção do bloco norte", QSize(92, 61), 20},  // a larger font
        {"210", QSize(92, 61), 20},
        {"210", QSize(92, 61), 0},
    };
    const QFont normal = l.font();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.texto << " " << c.celula.width() << " " << c.pontos);
        QFont f = normal;
        if (c.pontos > 0)
            f.setPointSize(c.pontos);
        l.setFont(f);
        item->setText(QString::fromUtf8(c.texto));
        const QModelIndex i = l.model()->index(0, 0);
        EXPECT_EQ(proprio->sizeHint(opcao(c.celula), i), estilo.sizeHint(opcao(c.celula), i));
    }
}

} // namespace
