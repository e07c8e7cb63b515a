#pragma once
#include <QAbstractItemView>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QRegion>
#include <QStyledItemDelegate>

// The pictures of the terminal window's lists, drawn once per size: each
// image index of the indicators gets a colour and a mark.
enum class TListaIcones { Troncos, Ramais, Cameras, Funcoes, Discagem };
QIcon IconeTerminal(TListaIcones Lista, int Imagem, int Tamanho);

// The items of the terminal's lists, drawn by the style as ever, with the
// size of each caption laid out once: every icon the status tick changes
// makes the view ask for its item's size again, and the caption's layout was
// most of the tick. The sizes go when the view's style or font changes.
// The view paints every item within the bounds of what changed; the items
// outside the changed parts themselves are left as they are on screen.
class TDelegadoIcones : public QStyledItemDelegate {
public:
    explicit TDelegadoIcones(QAbstractItemView* Lista);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

public:
    // What the style reads to size an item.
    struct Chave {
        QString Texto;
        QFont Fonte;
        QRect Retangulo;
        QSize TamanhoDecoracao;
        int PosicaoDecoracao;
        int Alinhamento;
        int Recursos;
        int Direcao;
        int Marcacao;
        int Estado;
        const QStyle* Estilo;
        bool operator==(const Chave&) const = default;
    };

private:
    QAbstractItemView* lista_;
    QPointer<QWidget> viewport_;
    mutable QHash<Chave, QSize> tamanhos_;
    // The parts of the list's viewport its paint event repaints.
    QRegion pintura_;
};
size_t qHash(const TDelegadoIcones::Chave& Chave, size_t Semente = 0);
