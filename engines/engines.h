/*
 * The five engine tabs and their list in tab order, which the lookup by type name walks.
 */
#pragma once

#include "engine.h"

// The five tabs, in tab order.
extern const EngineTab turbojetTab;
extern const EngineTab turbojetAbTab;
extern const EngineTab turbofanTab;
extern const EngineTab turbofanAbTab;
extern const EngineTab turbopropTab;

inline constexpr const EngineTab* engineTabs[] = {&turbojetTab, &turbojetAbTab, &turbofanTab,
                                                  &turbofanAbTab, &turbopropTab};
