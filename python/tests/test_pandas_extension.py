"""pandas' own tests of an extension array (pandas.tests.extension.base, as
python3-pandas ships them) run against ZDateArray, with the fixtures they ask
for. A test is skipped or changed only where its feature does not apply to
dates, each with its reason."""

from __future__ import annotations

import operator
from collections.abc import Callable
from typing import Any

import numpy as np
import pandas as pd  # type: ignore[import]  # pandas ships no types
import pytest
from pandas.tests.extension import base  # type: ignore[import]
from pandas.tests.extension.conftest import (  # type: ignore[import]  # noqa: F401
    all_data,
    as_array,
    as_frame,
    as_series,
    box_in_series,
    data_repeated,
    fillna_method,
    groupby_apply_op,
    invalid_scalar,
    use_numpy,
)

import zun
from zun.pandas import ZDateArray, ZDateDtype

# Some of pandas' tests return a value, which pytest warns of.
pytestmark = pytest.mark.filterwarnings("ignore::pytest.PytestReturnNotNoneWarning")

# Dates of every kind of year and month, in the calendar's order: A < B < C.
FIRST = zun.Date(5, 540, 1, 1).jdn
A, B, C = FIRST - 400, FIRST, FIRST + 1000


def column(jdns: list[int | None]) -> ZDateArray:
    return ZDateArray(np.array([0 if j is None else j for j in jdns]),
                      np.array([j is None for j in jdns]))


@pytest.fixture
def dtype() -> ZDateDtype:
    return ZDateDtype()


@pytest.fixture
def data() -> ZDateArray:
    # 100 dates across cycles 4 and 5, and the first and last days of the cycles.
    jdns = [FIRST + 7919 * k for k in range(-49, 49)] + [-2036579229, 2035538064]
    return column(jdns)  # type: ignore[arg-type]


@pytest.fixture
def data_for_twos() -> ZDateArray:
    return column([FIRST] * 100)


@pytest.fixture
def data_missing() -> ZDateArray:
    return column([None, FIRST])


@pytest.fixture
def data_for_sorting() -> ZDateArray:
    return column([B, C, A])


@pytest.fixture
def data_missing_for_sorting() -> ZDateArray:
    return column([B, None, A])


@pytest.fixture
def data_for_grouping() -> ZDateArray:
    return column([B, B, None, None, A, A, B, C])


@pytest.fixture
def na_cmp() -> Callable[[Any, Any], bool]:
    return lambda x, y: x is pd.NA and y is pd.NA


@pytest.fixture
def na_value() -> Any:
    return pd.NA


# The fixtures of pandas' own conftest.py, which the base tests take.
@pytest.fixture(params=["__add__", "__radd__", "__sub__", "__rsub__", "__mul__", "__rmul__",
                        "__floordiv__", "__rfloordiv__", "__truediv__", "__rtruediv__",
                        "__pow__", "__rpow__", "__mod__", "__rmod__"])
def all_arithmetic_operators(request: Any) -> Any:
    return request.param


@pytest.fixture(params=[operator.eq, operator.ne, operator.gt, operator.ge, operator.lt,
                        operator.le])
def comparison_op(request: Any) -> Any:
    return request.param


@pytest.fixture(params=["sum", "max", "min", "mean", "prod", "std", "var", "median", "kurt",
                        "skew"])
def all_numeric_reductions(request: Any) -> Any:
    return request.param


@pytest.fixture(params=["all", "any"])
def all_boolean_reductions(request: Any) -> Any:
    return request.param


@pytest.fixture(params=[True, False])
def skipna(request: Any) -> Any:
    return request.param


@pytest.fixture(params=[None, lambda x: x])
def sort_by_key(request: Any) -> Any:
    return request.param


@pytest.fixture
def nullable_string_dtype() -> str:
    return "string[python]"


class TestDtype(base.BaseDtypeTests):  # type: ignore[misc]
    pass


class TestConstructors(base.BaseConstructorsTests):  # type: ignore[misc]
    pass


class TestGetitem(base.BaseGetitemTests):  # type: ignore[misc]
    pass


class TestIndex(base.BaseIndexTests):  # type: ignore[misc]
    pass


class TestInterface(base.BaseInterfaceTests):  # type: ignore[misc]
    pass


class TestMethods(base.BaseMethodsTests):  # type: ignore[misc]
    @pytest.mark.skip(reason="dates do not add: combine's test adds two columns")
    def test_combine_add(self, data_repeated: Any) -> None:
        pass


class TestCasting(base.BaseCastingTests):  # type: ignore[misc]
    pass


class TestMissing(base.BaseMissingTests):  # type: ignore[misc]
    pass


class TestReshaping(base.BaseReshapingTests):  # type: ignore[misc]
    pass


class TestSetitem(base.BaseSetitemTests):  # type: ignore[misc]
    pass


class TestGroupby(base.BaseGroupbyTests):  # type: ignore[misc]
    pass


class TestPrinting(base.BasePrintingTests):  # type: ignore[misc]
    pass


class TestParsing(base.BaseParsingTests):  # type: ignore[misc]
    @pytest.mark.parametrize("engine", ["c", "python"])
    def test_EA_types(self, engine: str, data: ZDateArray) -> None:
        super().test_EA_types(engine, data)


class TestComparisonOps(base.BaseComparisonOpsTests):  # type: ignore[misc]
    def _compare_other(self, ser: Any, data: Any, op: Any, other: Any) -> None:
        # As pandas' own columns with pd.NA compare: a boolean column, NA
        # where a date is missing.
        try:
            result = op(ser, other)
        except TypeError:  # dates have no order with other values
            assert op.__name__ not in ("eq", "ne")
            with pytest.raises(TypeError):
                ser.combine(other, op)
            return
        expected = ser.combine(other, op).astype("boolean")
        self.assert_series_equal(result, expected)


class TestArithmeticOps(base.BaseArithmeticOpsTests):  # type: ignore[misc]
    # A date less a date is a count of days (as zun.Date's timedelta counts
    # them); dates are moved by counts, which are no dates; nothing else applies.
    counted = {"__sub__", "__rsub__"}

    def _combine(self, obj: Any, other: Any, op: Any) -> Any:
        # The days between two dates, as their JDNs count them: a timedelta
        # holds too few days for the cycles' ends.
        return super()._combine(obj, other, lambda a, b: op(a.jdn, b.jdn)).astype("Int64")

    def test_arith_series_with_scalar(self, data: Any, all_arithmetic_operators: str) -> None:
        if all_arithmetic_operators in self.counted:
            ser = pd.Series(data)
            self.check_opname(ser, all_arithmetic_operators, ser.iloc[0], exc=None)
        else:
            super().test_arith_series_with_scalar(data, all_arithmetic_operators)

    def test_arith_frame_with_scalar(self, data: Any, all_arithmetic_operators: str) -> None:
        if all_arithmetic_operators in self.counted:
            frame = pd.DataFrame({"A": data})
            self.check_opname(frame, all_arithmetic_operators, data[0], exc=None)
        else:
            super().test_arith_frame_with_scalar(data, all_arithmetic_operators)

    def test_arith_series_with_array(self, data: Any, all_arithmetic_operators: str) -> None:
        if all_arithmetic_operators in self.counted:
            ser = pd.Series(data)
            self.check_opname(ser, all_arithmetic_operators,
                              pd.Series([ser.iloc[0]] * len(ser)), exc=None)
        else:
            super().test_arith_series_with_array(data, all_arithmetic_operators)

    def test_add_series_with_extension_array(self, data: Any) -> None:
        # Two dates do not add.
        with pytest.raises(TypeError, match="unsupported operand"):
            pd.Series(data) + data


class TestReduce(base.BaseNoReduceTests):  # type: ignore[misc]
    # Dates have a first and a last (min and max), and no sum, mean or truth.
    def test_reduce_series_numeric(self, data: Any, all_numeric_reductions: str,
                                   skipna: bool) -> None:
        if all_numeric_reductions not in ("min", "max"):
            super().test_reduce_series_numeric(data, all_numeric_reductions, skipna)
            return
        ser = pd.Series(data)
        dates = list(data.astype(object))
        expected = min(dates) if all_numeric_reductions == "min" else max(dates)
        assert getattr(ser, all_numeric_reductions)(skipna=skipna) == expected
