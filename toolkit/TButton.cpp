#include "toolkit/TButton.h"

#include "toolkit/TApplication.h"

TButton::TButton(QWidget* AOwner) : QPushButton(AOwner)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!OnClick)
            return;
        try {
            OnClick(this);
        } catch (...) {
            TApplication::HandleEscapedException();
        }
    });
}
