#include "logic/guide/ShoufuNGLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ShoufuNGLogic> ShoufuNGLogic::instance;

Ref<ShoufuNGLogic> ShoufuNGLogic::getInstance() {
    if (!instance) instance = make<ShoufuNGLogic>();
    return instance;
}

Value ShoufuNGLogic::show() {
    notBuilt("ShoufuNGLogic::show");
    return {};
}

}  // namespace quorin
