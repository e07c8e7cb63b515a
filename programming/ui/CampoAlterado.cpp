#include "programming/ui/CampoAlterado.h"

#include <QLineEdit>
#include <memory>

void AoSairAlterado(QLineEdit* Campo, QObject* Contexto, const bool& Preenchendo, const std::function<void()>& Acao)
{
    // Text set by code outside the fill (a key filter folding case, say) is
    // still the user's typing: only the fill and the applied value count.
    auto mostrado = std::make_shared<QString>(Campo->text());
    QObject::connect(Campo, &QLineEdit::textChanged, Contexto, [Campo, &Preenchendo, mostrado] {
        if (Preenchendo)
            *mostrado = Campo->text();
    });
    QObject::connect(Campo, &QLineEdit::editingFinished, Contexto, [Campo, &Preenchendo, mostrado, Acao] {
        if (Preenchendo || Campo->text() == *mostrado)
            return;
        Acao();
        *mostrado = Campo->text();
    });
}
