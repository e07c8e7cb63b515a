#pragma once
#include <functional>

class QLineEdit;
class QObject;

// Qt reports "editing finished" on Enter and also when a field merely loses
// the focus, typed in or not. Acao runs, outside the fill flag, only when the
// field's text differs from the one it showed last: set while filling, or
// left by the previous Acao. Passing through a field changes nothing.
void AoSairAlterado(QLineEdit* Campo, QObject* Contexto, const bool& Preenchendo, const std::function<void()>& Acao);
