#include "toolkit/TButton.h"

TButton::TButton(QWidget* AOwner) : QPushButton(AOwner)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { emit Click(this); });
}
